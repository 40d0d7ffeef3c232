#pragma once

#include "platform/app_settings.h"
#include "platform/http_client.h"

#include <QDateTime>

#include <functional>
#include <memory>

class Navigator;
class VelShowDialog;

// Everything the state object talks to, handed in once at start-up (tests hand in their
// own navigator, clock and a client pointed at the simulator).
struct ChangeProviderServices {
    std::shared_ptr<HttpClient> http;
    AppSettings settings;
    Navigator *navigator = nullptr;
    VelShowDialog *dialogs = nullptr;
    std::function<int()> customerId;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

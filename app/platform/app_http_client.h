#pragma once

#include "platform/app_settings.h"
#include "platform/http_client.h"

#include <memory>

// The client the app and the command-line tool talk to the cloud with, set up from the
// settings: the certificate authorities of the CA file trusted for every https connection
// of the process, the HTTP/2 transport on or off, the request time-out. Throws
// CustomException when the CA file holds no certificate.
std::shared_ptr<NetworkHttpClient> makeAppHttpClient(const AppSettings &settings);

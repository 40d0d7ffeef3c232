#pragma once

#include "platform/url_launcher.h"

#include <QDesktopServices>

// The production launcher: the system's registered programs through QDesktopServices.
// Header-only because it needs QtGui, which only the app library and the host link;
// the app installs it at start-up with setUrlLauncher().
class DesktopUrlLauncher final : public UrlLauncher {
public:
    // The desktop offers no question "is there a program for this?"; an address with a
    // scheme is tried, and launch() reports whether a program took it.
    bool canLaunch(const QUrl &url) override { return url.isValid() && !url.scheme().isEmpty(); }
    bool launch(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

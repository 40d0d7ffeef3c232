#pragma once

#include <QString>
#include <QUrl>

// Hands addresses ("tel:", "mailto:", web pages) to the system's programs. The
// production implementation needs QtGui (QDesktopServices) and is installed by the app
// at start-up (ui/desktop_url_launcher.h); tests install a recording fake.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether the system has a program for the address.
    virtual bool canLaunch(const QUrl &url) = 0;
    // Opens the address in its program; false when that failed.
    virtual bool launch(const QUrl &url) = 0;
};

// The launcher in use. Until one is installed, a launcher that opens nothing.
UrlLauncher &urlLauncher();
// Installs the launcher (not owned; must outlive its use); nullptr restores the
// launcher that opens nothing. Returns the previous one (nullptr for that default).
UrlLauncher *setUrlLauncher(UrlLauncher *launcher);

// Asks whether the address can be opened and opens it; throws CustomException with
// failureMessage when either step fails.
void launchUrlOrFail(UrlLauncher &launcher, const QUrl &url, const QString &failureMessage);

// "tel:<number>" and "mailto:<address>". The value becomes the path of the address, so
// characters such as "?" or "&" in it cannot add query parts (subject, body, ...).
QUrl telephoneUrl(const QString &number);
QUrl mailUrl(const QString &address);

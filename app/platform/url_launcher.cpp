#include "platform/url_launcher.h"

#include "exceptions/exceptions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrl, "vel.url", QtInfoMsg)

namespace {

// Used until the app installs the system launcher: refuses, so a missing installation
// shows up as the caller's "cannot be opened" message instead of silently doing nothing.
class NoUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &url) override {
        qCWarning(lcUrl) << "No URL launcher installed, cannot open" << url.scheme();
        return false;
    }
    bool launch(const QUrl &) override { return false; }
};

NoUrlLauncher g_noLauncher;
UrlLauncher *g_launcher = nullptr;

QUrl urlWithPath(const QString &scheme, const QString &path) {
    QUrl url;
    url.setScheme(scheme);
    url.setPath(path.trimmed(), QUrl::DecodedMode);
    return url;
}

} // namespace

UrlLauncher &urlLauncher() {
    return g_launcher ? *g_launcher : g_noLauncher;
}

UrlLauncher *setUrlLauncher(UrlLauncher *launcher) {
    UrlLauncher *previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

void launchUrlOrFail(UrlLauncher &launcher, const QUrl &url, const QString &failureMessage) {
    if (!url.isValid() || !launcher.canLaunch(url) || !launcher.launch(url))
        throw CustomException(failureMessage);
}

QUrl telephoneUrl(const QString &number) {
    return urlWithPath(QStringLiteral("tel"), number);
}

QUrl mailUrl(const QString &address) {
    return urlWithPath(QStringLiteral("mailto"), address);
}

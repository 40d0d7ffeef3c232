#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ChangeProvider;
class InstanceChannel;
class NotificationInbox;
class HttpClient;
class Navigator;
class NavEntry;
class QJSEngine;
class QQmlEngine;
class VelShowDialog;

// The app's entry point and what it sets up once: settings from the command line,
// the local store's database engine, the package version, toolkit errors to the crash
// reporter, the text catalogue, the state object with the page stack and the dialogs.
// The root MyVelApp calls main() with the host's arguments before any page is shown.
class VelApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // A later start handed notification data to this app: the window should come forward.
    Q_PROPERTY(int activations READ activations NOTIFY activated)
    Q_PROPERTY(QString startupError READ startupError NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString localeName READ localeName NOTIFY startedChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString fullLogo READ fullLogo CONSTANT)
    Q_PROPERTY(QString smallLogo READ smallLogo CONSTANT)
    Q_PROPERTY(QString standardModePicture READ standardModePicture CONSTANT)
    Q_PROPERTY(QString expertModePicture READ expertModePicture CONSTANT)

public:
    static VelApp *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    static VelApp &instance();
    ~VelApp() override;

    // Start-up, in this order: settings, database engine, package version, toolkit
    // errors, catalogue, state object, first page. Gives false (with startupError) when
    // the app cannot run, for example for a rejected setting.
    Q_INVOKABLE bool main(const QStringList &arguments);

    bool started() const { return m_started; }
    int activations() const { return m_activations; }
    const QString &startupError() const { return m_startupError; }
    QString title() const;
    const QString &localeName() const { return m_localeName; }
    QString version() const;
    QString fullLogo() const;
    QString smallLogo() const;
    QString standardModePicture() const;
    QString expertModePicture() const;

    // The address of a picture of the app ("assets/img/Vel50.png" and the like).
    Q_INVOKABLE QUrl asset(const QString &picturePath) const;
    // A text of the catalogue by key.
    Q_INVOKABLE QString text(const QString &key) const;
    // Opens a dialog of a page (the file widgets/dialogs/<kind>.qml) as an entry of the page stack:
    // neither a click outside nor the back action closes it; its own buttons do.
    Q_INVOKABLE QObject *openDialog(const QString &kind, const QVariant &argument = {});
    // With VEL_TIMING set, writes "vel-timing <event> <ms>" once per event to stdout (the
    // monotonic clock's milliseconds, comparable across processes) for the start-up benchmark.
    Q_INVOKABLE void reportTiming(const QString &event);
    // Opens an external link; a failure is shown in a dialog.
    Q_INVOKABLE void openExternalLink(const QString &url, const QString &failureText = {});

    Navigator &navigator() const { return *m_navigator; }
    VelShowDialog &dialogs() const { return *m_dialogs; }
    ChangeProvider &state() const { return *m_state; }

signals:
    void startedChanged();
    void activated();

private:
    VelApp();
    void registerFont();

    bool m_started = false;
    int m_activations = 0;
    QStringList m_reportedTimings;
    QString m_startupError;
    QString m_localeName;
    std::shared_ptr<HttpClient> m_http;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<VelShowDialog> m_dialogs;
    std::unique_ptr<ChangeProvider> m_state;
    NotificationInbox *m_inbox = nullptr;
    InstanceChannel *m_channel = nullptr;
};

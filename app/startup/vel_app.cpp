/*
 * Starts the app and is the single object through which QML reaches its texts, pictures, dialogs
 * and links. main() either passes its arguments to a running app or builds the services in order
 * of dependency: settings, language and font, then navigator, dialogs and state, and last the
 * first page and the channel for later starts. An exception on the way becomes the start-up error
 * text. openDialog() and openExternalLink() use objects that main() creates, so it has to succeed
 * before they are called.
 */
#include "startup/vel_app.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/firebase_notification_handler.h"
#include "change_notifier/state_services.h"
#include "exceptions/exceptions.h"
#include "foundation/branding.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "navigation/desktop_url_launcher.h"
#include "navigation/navigator.h"
#include "platform/app_http_client.h"
#include "platform/app_paths.h"
#include "platform/app_settings.h"
#include "platform/crash_reporter.h"
#include "platform/http_client.h"
#include "platform/package_info.h"
#include "platform/push_client.h"
#include "platform/task_guard.h"
#include "platform/url_launcher.h"
#include "presenters/page_dialog.h"

#include "instance_channel.h"
#include "navigation/vel_show_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

Q_LOGGING_CATEGORY(lcStartup, "vel.startup", QtInfoMsg)

namespace {

VelApp *theApp = nullptr;

// Noto Sans from the system's font folder; the same family on every machine.
const char *const notoSansFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Medium.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf",
};

} // namespace

VelApp::VelApp() = default;

VelApp::~VelApp() = default;

VelApp &VelApp::instance() {
    // Created on first use, whether C++ or the QML engine asks first, so both get the same object.
    if (!theApp)
        theApp = new VelApp;
    return *theApp;
}

VelApp *VelApp::create(QQmlEngine *engine, QJSEngine *) {
    VelApp *app = &instance();
    // Without this the engine could delete the object, while theApp would still point to it.
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    // Warnings of the QML engine are toolkit errors as well.
    QObject::connect(engine, &QQmlEngine::warnings, app, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            crashReporter().recordError(warning.toString(), CrashReporter::toolkitErrorReason(),
                                        {QStringLiteral("QML"), QString()});
    });
    return app;
}

bool VelApp::main(const QStringList &arguments) {
    // A repeated call after a successful start must not build the services a second time.
    if (m_started)
        return true;
    // The app's own data (key, settings, crash log, the channel of later starts) lives
    // under one name, whichever program hosts it.
    useAppDataNames();
    // A running app takes the notification data of a later start; this start then ends.
    if (!notificationsFromArguments(arguments).isEmpty() && InstanceChannel().handOver(arguments)) {
        // Reached only if there was notification data and a running app took it. A start without
        // such data carries on even when another app is running.
        qCInfo(lcStartup) << "handed the notification to the running app";
        // exit() has no effect before the event loop runs, so the call is queued and ends the app
        // as soon as the loop starts.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        m_startupError = QStringLiteral("Die Benachrichtigung wurde an die laufende App übergeben.");
        emit startedChanged();
        return false;
    }
    // m_started is set as the last step of this block, so an exception from any step leaves it
    // false and main() returns false.
    try {
        // The settings come first: they decide where the local data lives.
        AppSettings::install(AppSettings::load(arguments));

        // The local user store runs on SQLite.
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw CustomException(
                QStringLiteral("Die Datenbank-Unterstützung (SQLite) fehlt. Bitte installieren Sie "
                               "die App erneut."));
        qCDebug(lcStartup) << "version" << packageInfo().version;
        CrashReporter::installMessageHandler();

        const Locale locale = resolveAppLocale(Locale::fromQLocale(QLocale::system()));
        // The texts must be loaded before the services and pages below, which look them up through
        // S.
        S::load(locale);
        m_localeName = localeNameOf(locale);
        // The toolkit's own texts (context menus of text fields and the like) in that language.
        for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
            auto *translator = new QTranslator(this);
            // For German this looks for a file such as qtbase_de. A missing catalogue is no error:
            // the translator is dropped and the toolkit keeps its built-in texts.
            if (translator->load(QLocale(locale.languageCode), QString::fromLatin1(catalogue),
                                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(translator);
            else
                delete translator;
        }
        registerFont();

        // Static, because only its address is passed on and links are opened long after main() has
        // returned.
        static DesktopUrlLauncher desktopLauncher;
        setUrlLauncher(&desktopLauncher);

        m_http = makeAppHttpClient(AppSettings::current());
        // The order counts: the dialogs take a reference to the navigator, and the state below
        // gets plain pointers to both. Neither may be replaced while the state is in use.
        m_navigator = std::make_unique<Navigator>();
        m_dialogs = std::make_unique<VelShowDialog>(*m_navigator);
        m_dialogs->setCaptionLookup([](const QString &key) { return S::text(key); });

        ChangeProviderServices services;
        services.http = m_http;
        services.settings = AppSettings::current();
        services.navigator = m_navigator.get();
        services.dialogs = m_dialogs.get();
        services.customerId = [] { return getCurrentCustomerId(); };
        m_state = std::make_unique<ChangeProvider>(services);
        ChangeProvider::setInstance(m_state.get());

        // The page has to be on the navigator before firstPageExists() tells the inbox so.
        m_navigator->push(QString::fromLatin1(routes::velWaitingPage));

        // Notification data on the command line (and from later starts) goes to the
        // handler once a user is signed in and a page is open.
        m_inbox = new NotificationInbox(*m_state, this);
        m_inbox->enqueueArguments(arguments);
        m_inbox->firstPageExists();
        m_channel = new InstanceChannel(InstanceChannel::defaultName(), this);
        // The result is left unchecked on purpose of the flow: without a channel the app still
        // runs, it just receives nothing from later starts.
        m_channel->listen();
        // The socket file goes with the app.
        connect(qApp, &QCoreApplication::aboutToQuit, m_channel, &InstanceChannel::close);
        // Connecting after listen() loses nothing, since new connections are reported only once
        // the event loop runs.
        connect(m_channel, &InstanceChannel::argumentsReceived, this, [this](const QStringList &later) {
            // A later start that adds nothing to the inbox has no effect. Otherwise the counter
            // rises before the signal, so a handler already reads the new number.
            if (m_inbox->enqueueArguments(later) > 0) {
                ++m_activations;
                emit activated();
            }
        });
        m_started = true;
    } catch (const VelException &e) {
        m_startupError = e.message();
    } catch (const std::exception &e) {
        m_startupError = QString::fromUtf8(e.what());
    }
    if (!m_startupError.isEmpty()) {
        qCWarning(lcStartup).noquote() << "start-up failed:" << m_startupError;
        crashReporter().recordError(m_startupError, CrashReporter::nonFatalReason(),
                                    {QStringLiteral("start-up"), QString()});
    }
    // Emitted after success and failure alike, once m_started and m_startupError both have their
    // final values.
    emit startedChanged();
    return m_started;
}

void VelApp::registerFont() {
    QString family;
    for (const char *path : notoSansFiles) {
        if (!QFile::exists(QString::fromLatin1(path)))
            continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        // The loop goes on after the first hit so that the other weights and the italic are
        // registered too; the family name comes from the first file that yields one.
        if (id >= 0 && family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    // With none of the files usable the family is requested by name, and Qt picks an installed
    // match or a substitute.
    if (family.isEmpty())
        family = QStringLiteral("Noto Sans");
    QFont font(family);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

QString VelApp::title() const {
    return getCorrectAppName();
}

QString VelApp::version() const {
    return packageInfo().version;
}

QString VelApp::fullLogo() const {
    return getCorrectFullLogoPath();
}

QString VelApp::smallLogo() const {
    return getCorrectSmallLogoPath();
}

QString VelApp::standardModePicture() const {
    return getCorrectStandardModePath();
}

QString VelApp::expertModePicture() const {
    return getCorrectExpertModePath();
}

QUrl VelApp::asset(const QString &picturePath) const {
    // The qrc scheme makes QML load the picture from the resources built into the program, not
    // from disk.
    return QUrl(QStringLiteral("qrc:/qt/qml/Vel/") + assetFilePath(picturePath));
}

QString VelApp::text(const QString &key) const {
    return S::text(key);
}

QObject *VelApp::openDialog(const QString &kind, const QVariant &argument) {
    // Neither a click beside the dialog nor going back may close it, so its content has to offer a
    // way out.
    return m_navigator->pushDialog(kind, new PageDialog(argument),
                                   {.barrierDismissible = false, .backAllowed = false});
}

void VelApp::reportTiming(const QString &event) {
    // Read once per process; setting the variable after the first call changes nothing.
    static const bool enabled = qEnvironmentVariableIsSet("VEL_TIMING");
    // Only the first report of an event is printed, so a binding or handler that runs again does
    // not add lines.
    if (!enabled || m_reportedTimings.contains(event))
        return;
    m_reportedTimings << event;
    QElapsedTimer now;
    now.start();
    // This prints the clock's own reading, not a duration; times come from subtracting two such
    // lines.
    std::printf("vel-timing %s %lld\n", qPrintable(event), static_cast<long long>(now.msecsSinceReference()));
    // Output to a pipe is buffered, so without the flush a reader would get the line late.
    std::fflush(stdout);
}

void VelApp::openExternalLink(const QString &url, const QString &failureText) {
    try {
        // An empty failureText is replaced by a sentence made from the link: "abc" gives "abc kann
        // nicht geöffnet werden."
        launchUrlOrFail(urlLauncher(), QUrl(url),
                        failureText.isEmpty() ? url + QStringLiteral(" kann nicht geöffnet werden.")
                                              : failureText);
    } catch (const VelException &e) {
        // The dialog is a task that is started but not awaited, so this method can return while
        // the message is still open.
        startGuarded(m_dialogs->showCustomOkDialog(QStringLiteral("Fehler"), e.message(), nullptr),
                     "link failure dialog");
    }
}

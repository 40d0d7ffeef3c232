// Runs the app in an offscreen window against a running simulator, signs in to the demo
// account as a user would, and saves a picture of every page it reaches. Used by the run
// script on machines without a display:
//
//   vel_tour --base-url http://127.0.0.1:8480 --out <folder> [--size 800x600] [app options...]

#include "app_window.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

// Walks the running app from its entry page through sign-in to the home page and saves a numbered
// picture of each stop. main() splits the command line between this program and the app, starts
// the window and hands it to run(), which signs in first because the later pages work on the
// account's units. open() pushes a page, has shoot() save it and pops it again, so each page opens
// above the home page. The counter in shoot() runs through the whole tour, so the file names sort
// in visiting order.
struct Tour {
    uitest::AppWindow &window;
    QString folder;
    int count = 0;

    void shoot(const QString &name) {
        window.waitForPage(window.topPage(), 5000);
        // A fixed pause on top of the waiting in grab(), which looks only at layout, the page
        // stack and loading images, not at other animations.
        QTest::qWait(250);
        // The counter rises before use and is padded to two digits: the first picture is
        // 01_LoginRegisterPage.png.
        const QString path =
            QStringLiteral("%1/%2_%3.png").arg(folder).arg(++count, 2, 10, QLatin1Char('0')).arg(name);
        window.grab().save(path);
        std::printf("  %s\n", qPrintable(path));
    }

    void open(const QString &route, const QVariant &argument = {}) {
        window.navigator().push(route, argument);
        window.waitForPage(route);
        // Works on a copy, as remove() changes the string in place; a slash left in the name would
        // point into a subfolder.
        shoot(QString(route).remove(QLatin1Char('/')));
        window.navigator().pop();
        // The next push must not start while the stack is still moving back.
        window.waitForPage(window.topPage());
    }

    bool run(const QString &email, const QString &password) {
        if (!window.waitForPage(QStringLiteral("/LoginRegisterPage"), 15000)) {
            std::fprintf(stderr, "vel_tour: the entry page did not open (is the simulator running?)\n");
            return false;
        }
        shoot(QStringLiteral("LoginRegisterPage"));
        window.click(QStringLiteral("loginButton"));
        // Both pages have a loginButton, and click() takes the last visible match, so the login
        // page has to be up before its fields and button are used.
        window.waitForPage(QStringLiteral("/LoginPage"));
        window.type(QStringLiteral("emailField"), email);
        window.type(QStringLiteral("passwordField"), password);
        shoot(QStringLiteral("LoginPage"));
        window.click(QStringLiteral("loginButton"));
        if (!window.waitForPage(QStringLiteral("/HomePage"), 20000)) {
            std::fprintf(stderr, "vel_tour: sign-in did not reach the home page\n");
            return false;
        }
        shoot(QStringLiteral("HomePage"));

        // Every unit page for the first unit, then the pages of the menu.
        StateCore &core = window.state().core();
        // Only the first unit with a device error is shown; without one, this picture is left out
        // and the later numbers move up by one.
        for (const auto &unit : core.units()) {
            if (!unit->deviceError)
                continue;
            core.setCurrentVentilationUnit(unit);
            open(QStringLiteral("/DeviceErrorPage"));
            break;
        }
        core.setCurrentVentilationUnit(core.units().first());
        for (const char *route :
             {"/CurrentValuesPage", "/SettingsPage", "/FilterMessagePage", "/DataNotUpToDatePage",
              "/ContactInstallerPage", "/MyProfilPage", "/ChangeUserModePage", "/ChangePasswordPage",
              "/FindDevicesLocalNetworkPage", "/InstructionPage", "/VelImpressumPage", "/FilterPlannerPage"})
            open(QString::fromLatin1(route));
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("email"), QStringLiteral("Account."), QStringLiteral("email"),
                      QStringLiteral("demo@vel.example")});
    parser.addOption({QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("password"),
                      QStringLiteral("Lueften#2026")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size, width x height."),
                      QStringLiteral("WxH"), QStringLiteral("1280x720")});
    // parse() leaves options it does not know to the caller, whereas process() would end the
    // program at the first app option.
    parser.parse(app.arguments());
    const QStringList sizeParts = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    // A missing or non-numeric part becomes 0 and fails the minimum below: "800" gives 800 and 0.
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    if (sizeParts.size() != 2 || size.width() < 320 || size.height() < 240) {
        std::fprintf(stderr, "vel_tour: --size wants WIDTHxHEIGHT, at least 320x240\n");
        return 2;
    }
    const QString folder =
        QDir(parser.value(QStringLiteral("out")).isEmpty() ? QStringLiteral("tour")
                                                           : parser.value(QStringLiteral("out")))
            .absolutePath();
    QDir().mkpath(folder);

    // Everything else goes to the app, as the host would pass it.
    QStringList appArguments;
    const QStringList all = app.arguments().mid(1);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &argument = all[i];
        if (argument == QLatin1String("--out") || argument == QLatin1String("--email") ||
            argument == QLatin1String("--password") || argument == QLatin1String("--size")) {
            // Skips the option's value as well: "--out pics --base-url U" leaves "--base-url U"
            // for the app.
            ++i;
            continue;
        }
        appArguments << argument;
    }

    uitest::AppWindow window(appArguments, size);
    if (!window.app().started()) {
        std::fprintf(stderr, "vel_tour: %s\n", qPrintable(window.app().startupError()));
        return 1;
    }
    std::printf("Pictures of the pages in %s:\n", qPrintable(folder));
    Tour tour{window, folder};
    const bool ok = tour.run(parser.value(QStringLiteral("email")), parser.value(QStringLiteral("password")));
    // 1 stands for a failed start or sign-in, 2 for a bad --size.
    return ok ? 0 : 1;
}

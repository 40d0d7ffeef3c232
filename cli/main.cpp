// vel-ventaro-cli: reads and changes the units of the signed-in account without a window.
#include "cli_session.h"
#include "exceptions/exceptions.h"
#include "generated/intl/l10n.h"
#include "platform/app_paths.h"
#include "platform/app_settings.h"
#include "platform/package_info.h"
#include "subcommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// Qt's help covers the options and positional arguments; the commands are appended from the
// subcommand table, so a new table row appears here by itself.
QString helpText(const QCommandLineParser &parser) {
    QString text = parser.helpText();
    text += QStringLiteral("\nBefehle:\n");
    for (const Subcommand &command : subcommands()) {
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QString::fromUtf8(command.name), QString::fromUtf8(command.synopsis),
                         QString::fromUtf8(command.summary));
    }
    text +=
        QStringLiteral("\nGERÄT ist eine Geräte-ID oder ein eindeutiger Name (Groß-/Kleinschreibung egal).\n"
                       "Exit-Codes: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf, 3 nicht angemeldet.\n");
    return text;
}

// Runs one command and ends the event loop with its exit code. `call` is taken by value so that it
// lives in the coroutine while it is suspended; `command`, `err` and the pointers inside `call`
// must outlive it, which holds because main waits in exec().
QCoro::Task<> runAndQuit(const Subcommand *command, CliCall call, QTextStream *err) {
    int code = exitFailed;
    try {
        // A failed sign-in that throws lands in the handlers below, so the command itself is then
        // not started.
        if (command->signInFirst)
            co_await call.session->signInSilently();
        code = co_await command->run(call);
    } catch (const CliError &error) {
        // An error with an empty text sets the exit code without printing a blank line.
        if (!error.text.isEmpty())
            *err << error.text << Qt::endl;
        code = error.code;
    } catch (const VelException &error) {
        *err << error.message() << Qt::endl;
        code = exitFailed;
    }
    // Lines ended with '\n' may still sit in the stream's buffer; both streams are emptied before
    // the loop is told to stop.
    call.out->flush();
    err->flush();
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(packageInfo().version);
    useAppDataNames();
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vel Ventaro ohne Fenster: Lüftungsgeräte des angemeldeten Kontos lesen und ändern."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("JSON statt einer Tabelle ausgeben"));
    const QCommandLineOption yesOption(QStringLiteral("yes"), QStringLiteral("Neustart bestätigen"));
    const QCommandLineOption allOfTypeOption(
        QStringLiteral("all-of-type"), QStringLiteral("set/restart: alle Geräte dieses Typs (z. B. Vel50)"),
        QStringLiteral("typ"));
    parser.addOptions({jsonOption, yesOption, allOfTypeOption});
    // The app's settings, read by the app's own code below; declared here so that the
    // parser accepts them.
    for (const QString &name : AppSettings::optionNames())
        parser.addOption(
            QCommandLineOption(name.mid(2), QStringLiteral("wie in der App"), QStringLiteral("wert")));
    parser.addPositionalArgument(QStringLiteral("befehl"),
                                 QStringLiteral("login, logout, units, values, set, "
                                                "restart, program oder filters"));
    parser.addPositionalArgument(QStringLiteral("argumente"), QStringLiteral("die Argumente des Befehls"),
                                 QStringLiteral("[argumente...]"));

    // parse() is used and not process(), which would print Qt's own help or error and leave the
    // program itself; this way the command list and the exit codes of this program apply.
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << Qt::endl;
        return exitUsage;
    }
    // Help and version are answered before a command is demanded, so both work without one and
    // need neither settings nor a session.
    if (parser.isSet(QStringLiteral("help"))) {
        out << helpText(parser);
        return exitDone;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return exitDone;
    }
    QStringList positional = parser.positionalArguments();
    // takeFirst() also removes the command name, so `positional` then holds the command's own
    // arguments: "values 101" leaves just "101".
    const Subcommand *command = positional.isEmpty() ? nullptr : findSubcommand(positional.takeFirst());
    if (!command) {
        err << QStringLiteral("Bitte einen Befehl angeben.") << Qt::endl << helpText(parser);
        return exitUsage;
    }
    // A negative maximum switches the upper check off. With limits 1 and 1, as for `values`, zero
    // or two arguments end here, so the command can rely on its argument being there.
    if (positional.size() < command->minArguments ||
        (command->maxArguments >= 0 && positional.size() > command->maxArguments)) {
        err << QStringLiteral("Aufruf: vel-ventaro-cli %1 %2")
                   .arg(QString::fromUtf8(command->name), QString::fromUtf8(command->synopsis))
            << Qt::endl;
        return exitUsage;
    }

    try {
        // The settings code reads the command line itself, without the program name. It must be
        // installed before AppSettings::current() is used for the session below.
        AppSettings::install(AppSettings::load(QCoreApplication::arguments().mid(1)));
    } catch (const VelException &error) {
        err << error.message() << Qt::endl;
        return exitUsage;
    }
    // The texts are loaded before the command starts, since commands take labels from S().
    S::load(resolveAppLocale(Locale::fromQLocale(QLocale::system())));

    // An optional lets the constructor run inside the try block while the session lives on until
    // main returns.
    std::optional<CliSession> session;
    try {
        session.emplace(AppSettings::current(), err);
    } catch (const VelException &error) {
        err << error.message() << Qt::endl;
        return exitUsage;
    }
    session->reportProgress();
    CliCall call;
    // The call holds plain pointers to the session and to `out`, both locals of main that stay
    // alive while exec() runs.
    call.session = &*session;
    call.arguments = positional;
    call.json = parser.isSet(jsonOption);
    call.yes = parser.isSet(yesOption);
    call.allOfType = parser.value(allOfTypeOption);
    call.out = &out;

    // Declared outside the lambda so that the task is kept until main returns and not dropped when
    // the timer callback ends.
    std::optional<QCoro::Task<>> running;
    // Started from a zero timer, so that the loop is already running. QCoreApplication::exit() has
    // no effect before exec(), so a command that finished without waiting would otherwise leave
    // exec() running with nothing to end it.
    QTimer::singleShot(0, &app, [&] { running.emplace(runAndQuit(command, call, &err)); });
    // Returns the code that runAndQuit passed to exit().
    return app.exec();
}

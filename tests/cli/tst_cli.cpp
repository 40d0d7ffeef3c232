// vel-ventaro-cli as a script runs it: the real executable against the simulator.
#include "cli_fixture.h"
#include "controller/error_handling.h"
#include "model/open_command.h"
#include "tls_test_ca.h"

#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace clitest;

namespace {

// Three Vel50 (one offline) and two Vel30 whose names differ only in case.
QByteArray scenario() {
    // The names Küche and küche make one lookup ambiguous. The remaining days 5, 10, 30 and 50 are
    // not in order here, so the filter test sees real sorting. Unit 31 belongs to the other
    // account: it exists in the simulator, but the signed-in account must not find it.
    return R"({
  "settings": {"liveData": false},
  "accounts": [
    {"email": "cli@test.example", "password": "Lueften#2026", "units": [11, 12, 13, 21, 22]},
    {"email": "other@test.example", "password": "Lueften#2026", "units": [31]}
  ],
  "units": [
    {"guid": 11, "productId": 14675, "softwareVersion": "V1.29",
     "values": {"NameLueftung": "Bad", "RestlaufzeitFilterGeraet": 30, "FilterStandzeitGeraet": 6}},
    {"guid": 12, "productId": 14675, "softwareVersion": "V1.29",
     "values": {"NameLueftung": "Flur", "RestlaufzeitFilterGeraet": 10, "FilterStandzeitGeraet": 3}},
    {"guid": 13, "productId": 14675, "softwareVersion": "V1.29", "online": false,
     "values": {"NameLueftung": "Keller", "RestlaufzeitFilterGeraet": 200}},
    {"guid": 21, "productId": 14677, "softwareVersion": "V1.35",
     "values": {"NameLueftung": "Küche", "RestlaufzeitFilterGeraet": 5}},
    {"guid": 22, "productId": 14677, "softwareVersion": "V1.35",
     "values": {"NameLueftung": "küche", "RestlaufzeitFilterGeraet": 50}},
    {"guid": 31, "productId": 14675, "softwareVersion": "V1.29", "values": {"NameLueftung": "Ferien"}}
  ]
})";
}

const QString email = QStringLiteral("cli@test.example");

// Broken output only gives a warning and a null document. The caller's own comparison then fails,
// for example with an array size of 0 instead of 5, and the log shows both output streams of the
// tool.
QJsonDocument parseJson(const CliResult &result) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning().noquote() << "no JSON:" << error.errorString() << result.out << result.err;
    return document;
}

// The fault is tied to the command path of one unit. So in a set on several units one can be
// refused while another takes the change.
velsim::Fault forcedCommand(int guid, int status, const QString &message = {}) {
    return statetest::forcedCommand(QStringLiteral("/api/Command/%1").arg(guid), status, false, message);
}

// A whole-number parameter of a simulated unit; -1 when it has none.
qint64 parameter(velsim::Simulator &sim, int guid, const char *name) {
    // The type is checked before get(), which would throw on a string or another non-number. A
    // floating-point value also gives -1, even when it is whole.
    const std::optional<nlohmann::ordered_json> value = sim.unitParameter(guid, QString::fromLatin1(name));
    return value && value->is_number_integer() ? value->get<qint64>() : -1;
}

// Counts from the simulator's request log, not from what the tool prints. The target is compared
// whole, so a command to unit 11 is not counted for a unit with guid 1.
int commandsSentTo(const velsim::Simulator &sim, int guid) {
    int count = 0;
    for (const auto &request : sim.requests()) {
        if (request.method == "POST" &&
            request.target == QStringLiteral("/api/Command/%1").arg(guid).toUtf8())
            ++count;
    }
    return count;
}

} // namespace

// Each test runs the tool as one or more processes of its own against the simulator held by the
// fixture. From one run to the next nothing is kept but the files in the home directory and the
// simulator's state, so a test that needs an account signs in first. Exit codes are part of what
// is checked: 0 for success, 1 for a failed operation, 2 for wrong usage and 3 for no stored
// account.
class TstCli : public QObject {
    Q_OBJECT

    CliFixture f;

    // A failing QCOMPARE returns from this helper only. The calling test goes on, already marked
    // as failed, and its next run of the tool will probably fail as well.
    void signIn() {
        const CliResult login = f.login(email);
        QCOMPARE(login.exitCode, 0);
    }

private slots:
    // The simulator is started once for the whole class; init() puts its contents back before each
    // test.
    void initTestCase() { f.start(scenario()); }

    void init() {
        // Tests add faults, change parameters and count requests, so the simulator is reset and
        // the scenario loaded anew before each one. The new home directory takes away the account
        // that an earlier test stored.
        f.sim.reset();
        QVERIFY(f.sim.loadScenario(scenario()));
        f.freshHome();
    }

    // --- account --------------------------------------------------------------------------

    void withoutStoredAccountEveryCommandEndsNotSignedIn() {
        // Logout is in the list too: with nothing to forget it ends with 3 like the commands that
        // read. Standard output stays empty, so a script that reads it gets no half result.
        for (const QStringList &arguments : {QStringList{"units"}, QStringList{"values", "Bad"},
                                             QStringList{"filters", "--json"}, QStringList{"logout"}}) {
            const CliResult result = f.run(arguments);
            QCOMPARE(result.exitCode, 3);
            QVERIFY2(result.err.contains(QStringLiteral("nicht angemeldet")), qPrintable(result.err));
            QVERIFY(result.out.isEmpty());
        }
    }

    void loginStoresTheAccountProtectedAndLogoutForgetsIt() {
        // The password goes in on standard input: the running process carries it nowhere
        // in its arguments.
        QProcess process;
        // The password has not been written yet, so the tool is still waiting for it while its
        // command line is read. Once it has the password it may end, and then its entry in /proc
        // is gone.
        f.startProcess(process, {QStringLiteral("login"), email});
        // QFile reads nothing from /proc (its files report the size 0). Right after the start
        // the kernel may not show the new command line yet: read until it does.
        const auto readArguments = [&process] {
            // The kernel separates the arguments in cmdline by zero bytes. Reading through stream
            // buffer iterators into a std::string keeps them, so every argument is searched and
            // not just the first.
            std::ifstream cmdline(QStringLiteral("/proc/%1/cmdline").arg(process.processId()).toStdString(),
                                  std::ios::binary);
            return QByteArray::fromStdString(
                std::string(std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()));
        };
        QByteArray arguments;
        (void)QTest::qWaitFor([&] { return (arguments = readArguments()).contains(email.toUtf8()); }, 5000);
        // The address must be seen before the absence of the password means anything: an empty
        // read would pass the next check as well. This also covers a wait that ran out, whose
        // result is dropped above.
        QVERIFY2(arguments.contains(email.toUtf8()), arguments.constData());
        QVERIFY(!arguments.contains(password.toUtf8()));
        process.write(password.toUtf8() + '\n');
        // Closing the channel gives the tool the end of its input after the one line, as a pipe
        // from a script would.
        process.closeWriteChannel();
        const CliResult login = CliFixture::finish(process);
        QCOMPARE(login.exitCode, 0);
        // The five are units 11, 12, 13, 21 and 22 of this account, the offline one included.
        QVERIFY2(login.err.contains(QStringLiteral("5 Lüftungsgeräte")), qPrintable(login.err));

        // The store lies in the data directory, as the app's; no file holds the password in clear.
        QVERIFY(!f.filesContaining(email.toUtf8()).isEmpty());
        QVERIFY(QDir(f.home->filePath(QStringLiteral("documents"))).exists());
        // The same search has just found the address, so it does reach the stored account, and an
        // empty result here is more than a search in the wrong place.
        QCOMPARE(f.filesContaining(password.toUtf8()), QStringList());

        // Later runs sign in silently with the stored account.
        const CliResult units = f.run({QStringLiteral("units")});
        QCOMPARE(units.exitCode, 0);
        QVERIFY(units.out.contains(QStringLiteral("Flur")));

        const CliResult logout = f.run({QStringLiteral("logout")});
        QCOMPARE(logout.exitCode, 0);
        QVERIFY(f.sim.requests().size() > 0);
        // With the account forgotten, the same command that has just succeeded ends like one that
        // was never signed in.
        QCOMPARE(f.run({QStringLiteral("units")}).exitCode, 3);
    }

    // A pseudo-terminal is needed because a pipe has no echo that could be switched off. The
    // terminal writes typed characters back by default, so a tool that left the echo on would put
    // the password into the transcript.
    void loginOnATerminalAsksWithoutEcho() {
        // The tool on a terminal of its own, as a user types at it.
        QList<QByteArray> environment;
        // The environment is taken from the fixture and turned into the form execve() wants before
        // the fork, so the child has nothing left to do but start the program.
        const QProcessEnvironment settings = f.environment();
        for (const QString &name : settings.keys())
            environment << (name + QLatin1Char('=') + settings.value(name)).toLocal8Bit();
        // These pointers lead into the byte arrays of the list above, which must therefore stay
        // alive and unchanged until execve() has run.
        QList<char *> envp;
        for (QByteArray &entry : environment)
            envp << entry.data();
        // execve() finds the end of the list by a null pointer, here as in argv.
        envp << nullptr;
        QByteArray program(VEL_CLI_EXECUTABLE), command("login"), account = email.toUtf8();
        char *argv[] = {program.data(), command.data(), account.data(), nullptr};
        int terminal = -1;
        // The child gets the new terminal as its standard input, output and error. The parent
        // holds the other end in terminal, where it reads what the tool prints and writes what a
        // user would type.
        const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(pid >= 0);
        // Only a failed execve() comes back to the next statement. _exit() then ends the copy of
        // the test process without running its exit handlers or flushing its buffers a second
        // time; 127 is the shell's code for a command that was not found.
        if (pid == 0) {
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        // Without O_NONBLOCK the read below would hang whenever the tool is silent, and neither
        // the time limit nor the check for its end would be reached.
        fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
        QByteArray transcript;
        int status = 0;
        bool ended = false;
        bool typed = false;
        QElapsedTimer clock;
        clock.start();
        // Each round collects what the tool has printed, answers the prompt once and then looks
        // whether the process has ended. After 30 seconds the loop gives up.
        while (!ended && clock.elapsed() < 30000) {
            QTest::qWait(5);
            char buffer[512];
            // On the non-blocking terminal read() returns -1 when nothing is waiting, and also
            // once the tool has closed its side. Both just end this inner loop; waitpid() decides
            // whether the tool is done.
            for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
                transcript.append(buffer, n);
            // Input that arrives while the terminal still echoes would appear in the transcript,
            // so nothing is typed before the prompt is there. The flag keeps the password from
            // being sent again, since the prompt stays in the transcript.
            if (!typed && transcript.contains("Passwort: ")) {
                const QByteArray line = password.toUtf8() + '\n';
                QCOMPARE(write(terminal, line.constData(), size_t(line.size())), ssize_t(line.size()));
                typed = true;
            }
            // With WNOHANG waitpid() returns 0 as long as the tool runs. Once it returns the pid
            // the process is reaped and status is filled, so it must not be waited for again.
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
        close(terminal);
        // A tool that hangs is killed and reaped here, before the first check that could leave the
        // function, so that no process outlives the test.
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // This comes before the exit status is read: after a kill, status describes a signal and
        // WEXITSTATUS() has no meaning.
        QVERIFY2(ended, transcript.constData());
        QVERIFY(typed);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY2(!transcript.contains(password.toUtf8()), transcript.constData());
        QVERIFY2(transcript.contains("Angemeldet als cli@test.example"), transcript.constData());
        // The account typed at the terminal must be stored like one that came through a pipe, so a
        // later run signs in without asking.
        QCOMPARE(f.run({QStringLiteral("units")}).exitCode, 0);
    }

    void loginWithWrongPasswordFailsWithTheSignInText() {
        const CliResult login = f.run({QStringLiteral("login"), email}, "falsch\n");
        QCOMPARE(login.exitCode, 1);
        QVERIFY2(login.err.contains(QStringLiteral("Login fehlgeschlagen")), qPrintable(login.err));
        // A refused login must leave no account behind, so the next command still ends with 3.
        QCOMPARE(f.run({QStringLiteral("units")}).exitCode, 3);
    }

    // --- connection settings ----------------------------------------------------------------

    // The tool trusts the authorities of --ca-file as the app does; without them the
    // server's certificate is refused and nothing is signed in.
    void caFileLetsTheToolSignInOverHttps() {
        // A second simulator beside the one of the fixture, offering the same scenario over HTTPS.
        // It lives only in this test.
        velsim::Simulator https;
        velsim::SimulatorOptions options;
        // Port 0 leaves the choice of a free port to the system, so the address is known only
        // after start() and baseUrl() is read later. The discovery port is a free one too, because
        // the fixture's simulator is running at the same time.
        options.port = 0;
        options.lan = false;
        options.discoveryPort = statetest::freeUdpPort();
        options.scenarioJson = scenario();
        options.logSink = [](const QString &) {};
        testca::useTransport(options, testca::Transport::Https2);
        QVERIFY(https.start(options));
        QCOMPARE(https.baseUrl().scheme(), QStringLiteral("https"));
        const QStringList server{QStringLiteral("--base-url"), https.baseUrl().toString()};
        const QByteArray input = password.toUtf8() + '\n';

        // Both logins send the same password to the same server. The only difference is --ca-file,
        // so the different results come from the certificate.
        const CliResult refused = f.run(server + QStringList{QStringLiteral("login"), email}, input);
        QCOMPARE(refused.exitCode, 1);
        // Exit code 1 alone would not show how far the login came. The number of units is printed
        // after a successful sign-in and must be missing here.
        QVERIFY2(!refused.err.contains(QStringLiteral("Lüftungsgeräte")), qPrintable(refused.err));

        const QStringList trusted = server + QStringList{QStringLiteral("--ca-file"), testca::caFile()};
        const CliResult login = f.run(trusted + QStringList{QStringLiteral("login"), email}, input);
        QCOMPARE(login.exitCode, 0);
        QVERIFY2(login.err.contains(QStringLiteral("5 Lüftungsgeräte")), qPrintable(login.err));
        // This run takes the account from the store, but server and authorities are given again on
        // its command line.
        const CliResult units = f.run(trusted + QStringList{QStringLiteral("units")});
        QCOMPARE(units.exitCode, 0);
        QVERIFY2(units.out.contains(QStringLiteral("Flur")), qPrintable(units.out));
        // The fixture's simulator got no request at all, so --base-url was followed in each of the
        // three runs.
        QVERIFY(f.sim.requests().isEmpty());
    }

    // A cloud that answers later than --request-timeout counts as no connection, long
    // before the answer would come.
    void requestTimeoutEndsAStalledRequest() {
        velsim::Fault stalled;
        // No path is set on this fault, unlike the ones aimed at a single unit's commands. The
        // delay of 10 s is far above the 300 ms the tool is told to wait.
        stalled.latencyMs = 10000;
        f.sim.addFault(stalled);
        QElapsedTimer clock;
        clock.start();
        const CliResult login = f.run(
            {QStringLiteral("--request-timeout"), QStringLiteral("300"), QStringLiteral("login"), email},
            password.toUtf8() + '\n');
        QCOMPARE(login.exitCode, 1);
        QVERIFY2(login.err.contains(QStringLiteral("Keine Internetverbindung")), qPrintable(login.err));
        // An end before 6 s cannot have waited for the answer, which needs 10 s. The rest above
        // the 300 ms leaves room for starting the process on a slow machine.
        QVERIFY2(clock.elapsed() < 6000, QByteArray::number(clock.elapsed()).constData());
    }

    // --- reading ----------------------------------------------------------------------------

    void unitsAsTableAndJson() {
        signIn();
        const CliResult json = f.run({QStringLiteral("units"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonArray units = parseJson(json).array();
        QCOMPARE(units.size(), 5);
        // The order of the array is not fixed by this test, so the units are looked up by guid.
        // The keys of a QMap come sorted; five entries and five different keys together rule out a
        // unit listed twice.
        QMap<int, QJsonObject> byGuid;
        for (const QJsonValue &unit : units)
            byGuid[unit[QStringLiteral("guid")].toInt()] = unit.toObject();
        QCOMPARE(byGuid.keys(), (QList<int>{11, 12, 13, 21, 22}));
        QCOMPARE(byGuid[11][QStringLiteral("name")].toString(), QStringLiteral("Bad"));
        QCOMPARE(byGuid[21][QStringLiteral("type")].toString(), QStringLiteral("Vel30"));
        QCOMPARE(byGuid[11][QStringLiteral("type")].toString(), QStringLiteral("Vel50"));
        QCOMPARE(byGuid[13][QStringLiteral("online")].toBool(), false);
        QCOMPARE(byGuid[11][QStringLiteral("online")].toBool(), true);
        QCOMPARE(byGuid[12][QStringLiteral("remainingFilterDays")].toInt(), 10);
        // The scenario gives no mode for unit 11, so 1 is what the simulator starts with. The
        // number and its text must agree.
        QCOMPARE(byGuid[11][QStringLiteral("mode")].toInt(), 1);
        QCOMPARE(byGuid[11][QStringLiteral("modeText")].toString(), QStringLiteral("Manuell"));
        QVERIFY(byGuid[11].contains(QStringLiteral("levelText")));

        const CliResult table = f.run({QStringLiteral("units")});
        QCOMPARE(table.exitCode, 0);
        const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One header line and five units; the empty piece after the last line break has been
        // skipped.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[0].startsWith(QStringLiteral("ID")));
        // value(0) gives an empty string when no line matches, so a missing row fails at the next
        // check instead of reading past the end of the list.
        const QString keller = lines.filter(QStringLiteral("Keller")).value(0);
        // The columns are the guid, the name, the type as one word and the online state, which
        // must be the whole word nein.
        QVERIFY2(keller.contains(QRegularExpression(QStringLiteral("^13\\s+Keller\\s+\\S+\\s+nein\\s"))),
                 qPrintable(keller));
        QVERIFY(keller.trimmed().endsWith(QStringLiteral("200")));
    }

    void unitNames_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("guid") << "12" << 0 << QStringList{};
        QTest::newRow("name in other case") << "fLUR" << 0 << QStringList{};
        // Ignoring case, the argument equals both names. The tool must not pick one of them, but
        // name both with their guids, by which the user can tell them apart.
        QTest::newRow("ambiguous") << "KÜCHE" << 1 << QStringList{"Küche (21)", "küche (22)"};
        QTest::newRow("unknown, candidates by part") << "üch" << 1 << QStringList{"Küche (21)", "küche (22)"};
        // Nothing resembles this name, so the units of the account are offered. The list holds
        // only the candidates that are checked; it need not be complete.
        QTest::newRow("unknown, all units")
            << "Garage" << 1 << QStringList{"Bad (11)", "Flur (12)", "Keller (13)", "Küche (21)"};
        QTest::newRow("guid of another account") << "31" << 1 << QStringList{"Bad (11)"};
    }

    void unitNames() {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QFETCH(QStringList, named);
        signIn();
        const CliResult result = f.run({QStringLiteral("values"), argument, QStringLiteral("--json")});
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 0) {
            // Both rows that succeed mean the unit Flur, so its guid is fixed here and not a
            // column of the table.
            QCOMPARE(parseJson(result)[QStringLiteral("guid")].toInt(), 12);
            return;
        }
        QVERIFY(result.out.isEmpty());
        for (const QString &candidate : named)
            QVERIFY2(result.err.contains(candidate), qPrintable(result.err));
    }

    void valuesAsTableAndJson() {
        signIn();
        // Changed after the sign-in, and different from the 30 of the scenario: a 42 in the output
        // can only have been fetched by this run.
        QVERIFY(f.sim.setUnitParameter(11, QStringLiteral("RestlaufzeitFilterGeraet"), 42));
        const CliResult json =
            f.run({QStringLiteral("values"), QStringLiteral("bad"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject values = parseJson(json).object();
        QCOMPARE(values[QStringLiteral("guid")].toInt(), 11);
        QCOMPARE(values[QStringLiteral("name")].toString(), QStringLiteral("Bad"));
        // Stays empty when no row has the label, so a renamed or missing row fails the comparison
        // below.
        QString remaining;
        for (const QJsonValue &row : values[QStringLiteral("rows")].toArray()) {
            if (row[QStringLiteral("label")].toString() == QStringLiteral("Restlaufzeit Filter:"))
                remaining = row[QStringLiteral("value")].toString();
        }
        QCOMPARE(remaining, QStringLiteral("42 Tag(e)"));
        QVERIFY(!values[QStringLiteral("temperatures")].toArray().isEmpty());
        QCOMPARE(values[QStringLiteral("identity")].toArray().size(), 3);
        // Qt keeps every JSON number as a double, so this asks for a number as opposed to a text,
        // not for a fraction.
        QVERIFY(values[QStringLiteral("supplyFanSpeed")].isDouble());

        const CliResult table = f.run({QStringLiteral("values"), QStringLiteral("11")});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(
            table.out.contains(QRegularExpression(QStringLiteral("Restlaufzeit Filter:\\s+42 Tag\\(e\\)"))),
            qPrintable(table.out));
        QVERIFY(table.out.contains(QStringLiteral("Zuletzt aktualisiert am")));
    }

    void filtersSortedByDueDateAsTableAndJson() {
        signIn();
        const CliResult json = f.run({QStringLiteral("filters"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QDate today = QDate::currentDate();
        QStringList order;
        for (const QJsonValue &row : parseJson(json).array()) {
            order << row[QStringLiteral("name")].toString();
            // An offline unit's value is old: its date is unknown, as on the planner page.
            if (row[QStringLiteral("remainingDays")].isNull()) {
                QVERIFY(row[QStringLiteral("dueDate")].isNull());
                continue;
            }
            const int days = row[QStringLiteral("remainingDays")].toInt();
            QCOMPARE(row[QStringLiteral("dueDate")].toString(), today.addDays(days).toString(Qt::ISODate));
            // Due soon means at most 14 days left: true for Küche with 5 and Flur with 10, false
            // for Bad with 30 and küche with 50.
            QCOMPARE(row[QStringLiteral("dueSoon")].toBool(), days <= 14);
        }
        // The days 5, 10, 30 and 50 in rising order, then Keller. Its 200 days are not used, as
        // the unit is offline; it comes last because its date is unknown.
        QCOMPARE(order, (QStringList{"Küche", "Flur", "Bad", "küche", "Keller"}));
        QVERIFY(
            parseJson(json).array().last()[QStringLiteral("remainingDays")].isNull()); // Keller is offline

        const CliResult table = f.run({QStringLiteral("filters")});
        QCOMPARE(table.exitCode, 0);
        const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        QVERIFY2(lines[2].startsWith(QStringLiteral("Flur")), qPrintable(table.out));
        QVERIFY(lines[2].contains(QStringLiteral("10")));
        QVERIFY(lines[2].trimmed().endsWith(today.addDays(10).toString(QStringLiteral("dd.MM.yyyy"))));
    }

    // --- changes ----------------------------------------------------------------------------

    void setIsFollowedUntilTheUnitAppliedIt() {
        signIn();
        // The setting is written in lower case here and in mixed case further down; both must be
        // understood.
        const CliResult set = f.run({QStringLiteral("set"), QStringLiteral("Bad"),
                                     QStringLiteral("ventilationlevel"), QStringLiteral("3")});
        QCOMPARE(set.exitCode, 0);
        QVERIFY2(set.err.contains(QStringLiteral("Bad: Übernommen")), qPrintable(set.err));
        // Read without waiting: the tool ends only after it has seen the command applied, so the
        // simulated unit must already hold the new value.
        QCOMPARE(parameter(f.sim, 11, "LuftstufeAnwahl"), 3);
        QCOMPARE(commandsSentTo(f.sim, 11), 1);

        // The value the unit has already: nothing is sent.
        const CliResult again = f.run({QStringLiteral("set"), QStringLiteral("11"),
                                       QStringLiteral("VentilationLevel"), QStringLiteral("3")});
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.err.contains(QStringLiteral("bereits eingestellt")), qPrintable(again.err));
        // Still the one command of the first run, as the log has not been cleared in between.
        QCOMPARE(commandsSentTo(f.sim, 11), 1);
    }

    void setDroppedByTheCloudFailsWithItsText() {
        signIn();
        f.sim.addFault(forcedCommand(11, 3));
        const CliResult set = f.run({QStringLiteral("set"), QStringLiteral("Bad"),
                                     QStringLiteral("OperationMode"), QStringLiteral("2")});
        QCOMPARE(set.exitCode, 1);
        // The expected text is made by the app's own error handling, so the tool is held to the
        // same wording and a changed text needs no change here. The unit's name is passed in
        // value.
        OpenCommand dropped;
        dropped.status = 3;
        dropped.value = QStringLiteral("Bad");
        const QString text = ErrorHandling::handleCommandDropped(dropped);
        QVERIFY2(set.err.contains(text), qPrintable(set.err + QStringLiteral("\nexpected: ") + text));
        // The mode is still the 1 it had before, so a dropped command has changed nothing.
        QCOMPARE(parameter(f.sim, 11, "Betriebsart"), 1);
    }

    void setOnSeveralUnitsNamesTheOneThatFailed() {
        signIn();
        // Only the commands to Flur are refused; those to Bad go through.
        f.sim.addFault(forcedCommand(12, 4, QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange")));
        const CliResult set = f.run({QStringLiteral("set"), QStringLiteral("Bad"), QStringLiteral("Flur"),
                                     QStringLiteral("VentilationLevel"), QStringLiteral("3")});
        QVERIFY2(set.exitCode == 1, qPrintable(set.err));
        // The unit's refusal, naming it, after the other unit has taken the change.
        const QString refusal =
            ErrorHandling::handleCommandError(QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange")) +
            QStringLiteral("\nBetroffenes Gerät: Flur");
        QVERIFY2(set.err.contains(refusal), qPrintable(set.err));
        QVERIFY(set.err.indexOf(QStringLiteral("Bad: Übernommen")) < set.err.lastIndexOf(refusal));
        QVERIFY(!set.err.contains(QStringLiteral("Betroffenes Gerät: Bad")));
        QCOMPARE(parameter(f.sim, 11, "LuftstufeAnwahl"), 3);
        // The scenario sets no level for this unit, so the test only asks that the refused 3 has
        // not arrived.
        QVERIFY(parameter(f.sim, 12, "LuftstufeAnwahl") != 3);
    }

    void setAllOfTypePassesOverUnitsTheHomePageWouldNotSelect() {
        signIn();
        const CliResult set =
            f.run({QStringLiteral("set"), QStringLiteral("--all-of-type"), QStringLiteral("vel50"),
                   QStringLiteral("OperationMode"), QStringLiteral("0")});
        // A unit that is passed over is reported but is no failure, so the exit code stays 0.
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        QVERIFY2(set.err.contains(QStringLiteral("Keller (13)")), qPrintable(set.err)); // offline
        QCOMPARE(parameter(f.sim, 11, "Betriebsart"), 0);
        QCOMPARE(parameter(f.sim, 12, "Betriebsart"), 0);
        // Naming Keller in the message is not enough, it must not be sent a command either. Unit
        // 21 is a Vel30 and so outside the chosen type.
        QCOMPARE(commandsSentTo(f.sim, 13), 0);
        QCOMPARE(commandsSentTo(f.sim, 21), 0);
    }

    void setOnUnitsOfDifferentTypesIsRefusedBeforeSending() {
        signIn();
        const CliResult set = f.run({QStringLiteral("set"), QStringLiteral("Bad"), QStringLiteral("21"),
                                     QStringLiteral("VentilationLevel"), QStringLiteral("2")});
        QCOMPARE(set.exitCode, 1);
        QVERIFY2(set.err.contains(QStringLiteral("desselben Typs")), qPrintable(set.err));
        // Counts cannot be negative, so a sum of 0 means that neither unit was sent anything. The
        // refusal comes before the first command, and no unit is left changed alone.
        QCOMPARE(commandsSentTo(f.sim, 11) + commandsSentTo(f.sim, 21), 0);
    }

    void restartNeedsConfirmationAndRestartsTheUnit() {
        signIn();
        // The value is read beforehand because the scenario does not set it. A restart raises it
        // by one, which the last check relies on.
        const qint64 before = parameter(f.sim, 11, "ResetDevice");
        const CliResult refused = f.run({QStringLiteral("restart"), QStringLiteral("Bad")});
        QCOMPARE(refused.exitCode, 2);
        QCOMPARE(commandsSentTo(f.sim, 11), 0);

        const CliResult restart =
            f.run({QStringLiteral("restart"), QStringLiteral("Bad"), QStringLiteral("--yes")});
        QCOMPARE(restart.exitCode, 0);
        QVERIFY2(restart.err.contains(QStringLiteral("Bad: Übernommen")), qPrintable(restart.err));
        QCOMPARE(parameter(f.sim, 11, "ResetDevice"), before + 1);
    }

    // --- time programs ------------------------------------------------------------------------

    void programShowSetPointAndCopy() {
        signIn();
        // Each call starts the tool anew, so an edit is seen only if it has reached the simulator
        // and been read back from there.
        const auto show = [this] {
            const CliResult result =
                f.run({QStringLiteral("program"), QStringLiteral("show"), QStringLiteral("Bad"),
                       QStringLiteral("1"), QStringLiteral("--json")});
            if (result.exitCode != 0)
                qWarning().noquote() << result.err;
            return parseJson(result)[QStringLiteral("days")].toArray();
        };
        QCOMPARE(show().size(), 7);

        const CliResult set = f.run({QStringLiteral("program"), QStringLiteral("set-point"),
                                     QStringLiteral("Bad"), QStringLiteral("1"), QStringLiteral("montag"),
                                     QStringLiteral("2"), QStringLiteral("07:30"), QStringLiteral("3")});
        QCOMPARE(set.exitCode, 0);
        // Days count from 0 for Sunday, so montag is index 1 and Samstag index 6. Switch points
        // count from 1 on the command line but from 0 in the JSON array: point 2 is index 1.
        QJsonObject point = show()[1][QStringLiteral("switchPoints")][1].toObject();
        QCOMPARE(point[QStringLiteral("time")].toString(), QStringLiteral("07:30"));
        QCOMPARE(point[QStringLiteral("value")].toInt(), 3);
        QCOMPARE(point[QStringLiteral("active")].toBool(), true);

        // Copies day 1 to two others, one given by number and one by name, since both forms are
        // allowed in the same call.
        const CliResult copy =
            f.run({QStringLiteral("program"), QStringLiteral("copy"), QStringLiteral("Bad"),
                   QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("Samstag")});
        QCOMPARE(copy.exitCode, 0);
        const QJsonArray days = show();
        // The whole list of switch points is compared, so points that were not edited must have
        // been copied too.
        QCOMPARE(days[3][QStringLiteral("switchPoints")], days[1][QStringLiteral("switchPoints")]);
        QCOMPARE(days[6][QStringLiteral("switchPoints")], days[1][QStringLiteral("switchPoints")]);

        const CliResult table = f.run(
            {QStringLiteral("program"), QStringLiteral("show"), QStringLiteral("11"), QStringLiteral("1")});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.out.contains(QRegularExpression(QStringLiteral("Samstag\\s+2\\s+07:30\\s"))),
                 qPrintable(table.out));
    }

    void programEditRefusedByTheUnitFails() {
        signIn();
        velsim::Fault fault = forcedCommand(11, 4, QStringLiteral("PARA_ACCESS_RES_AccessDenied"));
        // The wider pattern replaces the command path of unit 11, so the refusal does not depend
        // on the address to which a program edit is sent.
        fault.pathPattern = QStringLiteral("*");
        f.sim.addFault(fault);
        const CliResult set = f.run({QStringLiteral("program"), QStringLiteral("set-point"),
                                     QStringLiteral("Bad"), QStringLiteral("1"), QStringLiteral("0"),
                                     QStringLiteral("1"), QStringLiteral("05:00"), QStringLiteral("2")});
        QCOMPARE(set.exitCode, 1);
        QVERIFY2(set.err.contains(
                     ErrorHandling::handleCommandError(QStringLiteral("PARA_ACCESS_RES_AccessDenied"))),
                 qPrintable(set.err));
    }

    // --- usage ---------------------------------------------------------------------------------

    void badUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"lueften"};
        QTest::newRow("unknown option") << QStringList{"units", "--colour"};
        // Arguments can be read by other processes on the machine, so a password given as an
        // option is refused as wrong usage.
        QTest::newRow("password as option") << QStringList{"login", "cli@test.example", "--password", "x"};
        QTest::newRow("set without value") << QStringList{"set", "Bad", "OperationMode"};
        QTest::newRow("unknown setting") << QStringList{"set", "Bad", "Farbe", "1"};
        QTest::newRow("units and all of type")
            << QStringList{"set", "Bad", "--all-of-type", "Vel50", "OperationMode", "1"};
        QTest::newRow("model name on several units")
            << QStringList{"set", "Bad", "Flur", "UnitName", "Vel50"};
        QTest::newRow("restart without --yes") << QStringList{"restart", "Bad"};
        // This row and the next two have the right form but a value that does not exist: program
        // 3, the day Feiertag and the hour 25.
        QTest::newRow("program number") << QStringList{"program", "show", "Bad", "3"};
        QTest::newRow("program day") << QStringList{"program", "copy", "Bad", "1", "1", "Feiertag"};
        QTest::newRow("program time")
            << QStringList{"program", "set-point", "Bad", "1", "1", "1", "25:00", "2"};
        // The address must be turned down for its form, with 2. An attempt to connect that failed
        // would end with 1 instead.
        QTest::newRow("http base url off this machine")
            << QStringList{"units", "--base-url", "http://cloud.example.com"};
    }

    void badUsage() {
        QFETCH(QStringList, arguments);
        // Without an account the commands could end with 3 before the mistake is noticed. The log
        // is cleared afterwards, so that the requests of the login itself do not count.
        signIn();
        f.sim.clearRequests();
        const CliResult result = f.run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!result.err.trimmed().isEmpty());
        // Reading is allowed, as some mistakes may be found only once the units are known. No POST
        // may go out, so wrong usage changes nothing.
        for (const auto &request : f.sim.requests())
            QVERIFY2(request.method != "POST", request.target.constData());
    }

    void helpListsEveryCommand() {
        const CliResult help = f.run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // The line break, the two spaces before and the space after tie the match to an entry of
        // the command list. The word set in a sentence or in set-point does not count.
        for (const char *command :
             {"login", "logout", "units", "values", "set", "restart", "program", "filters"})
            QVERIFY2(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

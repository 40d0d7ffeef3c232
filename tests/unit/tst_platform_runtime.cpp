/*
 * Tests the crash reporter, the task guard, the scaled delays and the URL launcher, and doubles as
 * the child process of one of its own tests. Given the child argument, main() runs a guarded
 * failing task in a plain event loop; otherwise it runs the test class. The reporter, the guard's
 * exit action and the delay settings are reached through free functions and outlast a single test,
 * so init() has to put them back before the next one. A test then reads the outcome from the
 * records in memory, the JSON lines of the log, or the exit counters.
 */
#include "exceptions/exceptions.h"
#include "file_mode.h"
#include "platform/crash_reporter.h"
#include "platform/delay.h"
#include "platform/task_guard.h"
#include "platform/url_launcher.h"
#include "recording_url_launcher.h"
#include "wait_for_task.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// main() looks for this before QtTest sees the arguments, because QtTest refuses options it does
// not know.
constexpr char kGuardChildArgument[] = "--guard-child";

// Returns one object per non-empty line, in file order. A file that cannot be opened gives an
// empty list, so a missing log shows up as a wrong line count in the caller. A line that is not a
// JSON object still counts, but as an empty object.
QList<QJsonObject> readLogLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A log ending in a newline splits into one piece more than it has records; that last
        // empty piece is skipped here.
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    return lines;
}

// The message is taken by value so that the coroutine frame owns a copy: the caller's temporary is
// gone when the task resumes. The throw therefore comes from the event loop, after the starting
// call has returned.
QCoro::Task<> failLater(QString message) {
    co_await QCoro::sleepFor(5ms);
    throw CustomException(message);
}

// Declares an int result but never delivers one; it gives the guard a failing task whose type is
// not Task<>.
QCoro::Task<int> answerLater() {
    co_await QCoro::sleepFor(1ms);
    throw HttpStatusException(QStringLiteral("Http Status Code: 500\n/api/Snapshot/"));
}

// The child process of guardEndsTheRealProcess: an unawaited failure must end it with
// exit code 1 before the safety timer ends it with 0.
int runGuardChild(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The child sets no exit action, so the guard's default one has to end the process. The task
    // sleeps first, which puts the failure inside app.exec().
    startGuarded(failLater(QStringLiteral("Fehler im Kindprozess")), "guard child");
    // Must stay below the 10000 ms the parent waits: a guard that does nothing then shows up as
    // exit code 0 and not as a timeout.
    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

} // namespace

// QtTest calls the private slots in order of declaration and uses a slot ending in _data to fill
// the rows of its namesake. The temporary directory lives as long as the object, so files written
// by one test are still there for the next; init() removes only crash.log.
class TstPlatformRuntime : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Zero is also the reset value, so it means nothing until m_exitCalls shows that the exit
    // action ran.
    int m_exitCode = 0;
    int m_exitCalls = 0;

    QString logPath(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    // QtTest runs this before each test function and again before each data row. The log path has
    // to be set again because some tests point it elsewhere or clear it.
    void init() {
        crashReporter().clearRecords();
        crashReporter().setLogFilePath(logPath("crash.log"));
        QFile::remove(logPath("crash.log"));
        m_exitCode = 0;
        m_exitCalls = 0;
        // Counts exits in place of ending the test program. The lambda holds this, so the test
        // object has to outlive any guarded task that can still fail.
        setGuardExitAction([this](int code) {
            m_exitCode = code;
            ++m_exitCalls;
        });
        setDelayScale(1.0);
        // An empty function brings back real waiting. It also drops the lambda of
        // delayFunctionReplacesWaiting, which refers to a list local to that test.
        setDelayFunction({});
    }

    // --- crash reporter ---

    void recordKeepsAllFieldsInMemoryAndFile() {
        // Leaves out the last argument, which makes the record non-fatal; the second call passes
        // true for a fatal one.
        crashReporter().recordError(QStringLiteral("SocketException: Connection reset by peer"),
                                    CrashReporter::nonFatalReason(),
                                    {QStringLiteral("Show custom dialog: Unbekannter Fehler"), QString()});
        crashReporter().recordError(QStringLiteral("zweiter"), QStringLiteral("a fatal error"),
                                    {QStringLiteral("Unerwarteter Fehler - handleLogin()"), QString()}, true);

        const QList<CrashRecord> records = crashReporter().records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).exception, QStringLiteral("SocketException: Connection reset by peer"));
        QCOMPARE(records.at(0).reason, QStringLiteral("a non-fatal error"));
        QCOMPARE(records.at(0).information,
                 (QStringList{QStringLiteral("Show custom dialog: Unbekannter Fehler"), QString()}));
        QVERIFY(!records.at(0).fatal);
        QVERIFY(records.at(1).fatal);

        // File and memory hold the records in the same order, so index 0 is the older record in
        // both.
        const QList<QJsonObject> lines = readLogLines(logPath("crash.log"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value("exception").toString(), records.at(0).exception);
        QCOMPARE(lines.at(0).value("reason").toString(), QStringLiteral("a non-fatal error"));
        QCOMPARE(lines.at(0).value("fatal").toBool(), false);
        QCOMPARE(lines.at(0).value("information").toArray(),
                 (QJsonArray{QStringLiteral("Show custom dialog: Unbekannter Fehler"), QString()}));
        QVERIFY(QDateTime::fromString(lines.at(0).value("time").toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(lines.at(1).value("information").toArray().at(0).toString(),
                 QStringLiteral("Unerwarteter Fehler - handleLogin()"));
        QCOMPARE(lines.at(1).value("fatal").toBool(), true);
    }

    // JSON escapes the newline inside the text as a backslash and an n. A raw newline would make
    // readLogLines() split the record into several pieces, and the count below would no longer be
    // 1.
    void hostileTextStaysOneLine() {
        const QString text = QStringLiteral("Zeile 1\nZeile 2\t\"zitiert\" \\ Ü\u0001");
        crashReporter().recordError(text, CrashReporter::nonFatalReason(), {text, QString()});
        const QList<QJsonObject> lines = readLogLines(logPath("crash.log"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).value("exception").toString(), text);
    }

    void logIsThisUsersOnly() {
        const UsualUmask umask;
        // The folder "neu" does not exist yet, so the reporter has to create it together with the
        // file, and the modes of both are checked.
        const QString path = logPath("neu/crash.log");
        crashReporter().setLogFilePath(path);
        crashReporter().recordError(QStringLiteral("x"), CrashReporter::nonFatalReason(), {});
        // The modes are octal: 0600 lets the owner alone read and write, and 0700 adds the search
        // bit that a directory needs to be entered.
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(fileMode(logPath("neu")), 0700);
    }

    void unwritableLogKeepsRecordInMemory() {
        // The path is a directory: writing fails, recording must not.
        crashReporter().setLogFilePath(m_dir.path());
        crashReporter().recordError(QStringLiteral("x"), CrashReporter::nonFatalReason(), {});
        QCOMPARE(crashReporter().records().size(), 1);
        // With no path at all the record is kept too, so the count goes on from 1 to 2.
        crashReporter().setLogFilePath(QString());
        crashReporter().recordError(QStringLiteral("y"), CrashReporter::nonFatalReason(), {});
        QCOMPARE(crashReporter().records().size(), 2);
    }

    void logFileIsRotated() {
        {
            // The block closes the file before the reporter is called, so that all bytes are on
            // disk and the size is one byte above the limit.
            QFile file(logPath("crash.log"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(CrashReporter::maxLogFileBytes + 1, 'x'));
        }
        crashReporter().recordError(QStringLiteral("neu"), CrashReporter::nonFatalReason(), {});
        // The old log moves to crash.log.1 at its full size, and the new record starts a fresh
        // crash.log as its only line.
        QCOMPARE(QFileInfo(logPath("crash.log.1")).size(), CrashReporter::maxLogFileBytes + 1);
        const QList<QJsonObject> lines = readLogLines(logPath("crash.log"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).value("exception").toString(), QStringLiteral("neu"));
    }

    void memoryIsBounded() {
        crashReporter().setLogFilePath(QString());
        // With a limit of N this records the numbers 0 to N+9. N of them may remain, and the last
        // must be N+9: a full list still takes new records.
        for (int i = 0; i < CrashReporter::maxRecordsInMemory + 10; ++i)
            crashReporter().recordError(QString::number(i), CrashReporter::nonFatalReason(), {});
        const QList<CrashRecord> records = crashReporter().records();
        QCOMPARE(records.size(), CrashReporter::maxRecordsInMemory);
        QCOMPARE(records.last().exception, QString::number(CrashReporter::maxRecordsInMemory + 9));
    }

    // A message counts when it is at least a warning and its category is not one of the program's
    // own. The last two rows fix the prefix rule: "vel.state" is left out, but "velvet" is
    // recorded, so matching "vel" without the dot would be too wide.
    void toolkitErrorFilter_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("recorded");

        QTest::newRow("qml warning") << int(QtWarningMsg) << "qml" << true;
        QTest::newRow("js critical") << int(QtCriticalMsg) << "js" << true;
        QTest::newRow("qt default warning") << int(QtWarningMsg) << "default" << true;
        QTest::newRow("qml debug") << int(QtDebugMsg) << "qml" << false;
        QTest::newRow("info") << int(QtInfoMsg) << "qt.network" << false;
        QTest::newRow("own debug log warning") << int(QtWarningMsg) << "vel.state" << false;
        QTest::newRow("name only starting like ours") << int(QtWarningMsg) << "velvet" << true;
    }

    void toolkitErrorFilter() {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(bool, recorded);
        const QByteArray name = category.toUtf8();
        QCOMPARE(CrashReporter::isToolkitError(QtMsgType(type), name.constData()), recorded);
    }

    void messageHandlerRecordsToolkitErrors() {
        CrashReporter::installMessageHandler();
        CrashReporter::installMessageHandler(); // a second install must not record twice
        const QLoggingCategory qml("qml");
        const QLoggingCategory own("vel.test");

        // An announced message that never arrives fails the test, so the installed handler must
        // pass messages on to QtTest as well as record them.
        QTest::ignoreMessage(QtWarningMsg, "file:///Main.qml:12: TypeError: Cannot read property");
        qCWarning(qml) << "file:///Main.qml:12: TypeError: Cannot read property";
        QTest::ignoreMessage(QtWarningMsg, "eigene Warnung");
        qCWarning(own) << "eigene Warnung";
        qCDebug(qml) << "nur Debug";

        const QList<CrashRecord> records = crashReporter().records();
        // One of three messages is recorded: the second is dropped for its category, the third for
        // being debug output.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).exception,
                 QStringLiteral("file:///Main.qml:12: TypeError: Cannot read property"));
        QCOMPARE(records.at(0).reason, CrashReporter::toolkitErrorReason());
        // The category name is the first piece of information. value(0) yields an empty string for
        // an empty list, where at(0) would assert.
        QCOMPARE(records.at(0).information.value(0), QStringLiteral("qml"));
        QCOMPARE(readLogLines(logPath("crash.log")).size(), 1);
    }

    // --- task guard ---

    void guardRecordsAndExits_data() {
        QTest::addColumn<bool>("synchronous");
        QTest::newRow("fails after waiting") << false;
        QTest::newRow("fails before its first wait") << true;
    }

    // Covers both moments at which a task can fail: before startGuarded() receives it, and later
    // from the event loop. The outcome has to be the same.
    void guardRecordsAndExits() {
        QFETCH(bool, synchronous);
        if (synchronous)
            startGuarded(
                []() -> QCoro::Task<> {
                    // A QCoro task runs at once up to its first suspension, so this exception is
                    // already stored when startGuarded() gets the task.
                    throw CustomException(QStringLiteral("sofort"));
                    co_return; // makes this a coroutine: the failure is stored in its task
                }(),
                "refresh");
        else
            startGuarded(failLater(QStringLiteral("später")), "refresh");

        // Runs the event loop until the exit action has been called, which the failure after a
        // sleep needs in order to happen at all.
        QTRY_COMPARE(m_exitCalls, 1);
        QCOMPARE(m_exitCode, 1);
        const QList<CrashRecord> records = crashReporter().records();
        QCOMPARE(records.size(), 1);
        // The text is the name of the exception type, a colon and the message, for example
        // "CustomException: sofort".
        QCOMPARE(records.at(0).exception,
                 QStringLiteral("CustomException: ") +
                     (synchronous ? QStringLiteral("sofort") : QStringLiteral("später")));
        QCOMPARE(records.at(0).reason, uncaughtErrorReason());
        QCOMPARE(records.at(0).information.value(0), QStringLiteral("refresh"));
        QVERIFY(records.at(0).fatal);
        QCOMPARE(readLogLines(logPath("crash.log")).size(), 1);
    }

    void guardWithValueTask() {
        startGuarded(answerLater(), "snapshot");
        // Waiting comes first because at(0) below needs a record to exist.
        QTRY_COMPARE(m_exitCalls, 1);
        QVERIFY(
            crashReporter().records().at(0).exception.startsWith(QStringLiteral("HttpStatusException: ")));
    }

    void guardLeavesSuccessAlone() {
        bool done = false;
        // The flag goes in as a parameter, which the coroutine frame copies. A capture would live
        // in the lambda object, a temporary that is gone when the sleep ends.
        startGuarded(
            [](bool *flag) -> QCoro::Task<> {
                co_await QCoro::sleepFor(5ms);
                *flag = true;
            }(&done),
            "ok");
        QTRY_VERIFY(done);
        QTest::qWait(20); // a short wait: the app must not be ended
        QCOMPARE(m_exitCalls, 0);
        QVERIFY(crashReporter().records().isEmpty());
    }

    // Starts this same executable in child mode, since a real exit cannot be observed from inside
    // the process that ends.
    void guardEndsTheRealProcess() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child sets no log path itself; the variable gives it a file of its own, apart from
        // the parent's crash.log.
        environment.insert(QStringLiteral("VEL_CRASH_LOG"), logPath("child.log"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kGuardChildArgument)});
        QVERIFY(child.waitForFinished(10000));
        // Tells a regular exit from a crash, for which the exit code below would have no meaning.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);

        const QList<QJsonObject> lines = readLogLines(logPath("child.log"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).value("exception").toString(),
                 QStringLiteral("CustomException: Fehler im Kindprozess"));
        QCOMPARE(lines.at(0).value("fatal").toBool(), true);
    }

    // --- delay ---

    void scaledDelays_data() {
        QTest::addColumn<int>("duration");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("expected");

        // The result is duration times scale, for example 5000 * 0.01 = 50, and never below zero:
        // 100 * -2.0 would be -200 but gives 0.
        QTest::newRow("production poll") << 500 << 1.0 << 500;
        QTest::newRow("restart wait shortened") << 5000 << 0.01 << 50;
        QTest::newRow("pairing wait halved") << 600 << 0.5 << 300;
        QTest::newRow("no waiting") << 100 << 0.0 << 0;
        QTest::newRow("negative scale counts as none") << 100 << -2.0 << 0;
        QTest::newRow("negative duration") << -5 << 1.0 << 0;
    }

    void scaledDelays() {
        QFETCH(int, duration);
        QFETCH(double, scale);
        QFETCH(int, expected);
        setDelayScale(scale);
        QCOMPARE(scaledDelay(std::chrono::milliseconds(duration)).count(), expected);
    }

    void delayWaitsTheScaledTime() {
        QElapsedTimer clock;
        clock.start();
        waitForTask(delay(120ms));
        // Qt's coarse timers may fire up to 5 percent early, which is 6 ms of 120, so the bound
        // leaves 10 ms.
        QVERIFY2(clock.elapsed() >= 110, qPrintable(QString::number(clock.elapsed())));

        setDelayScale(0.01);
        clock.restart();
        waitForTask(delay(5000ms));
        // The scaled wait is 50 ms. The limit leaves room for a slow machine and still lies far
        // below the unscaled 5000 ms.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    void zeroDelayStillYields() {
        setDelayScale(0);
        bool after = false;
        QCoro::Task<> task = [](bool *flag) -> QCoro::Task<> {
            co_await delay(500ms);
            *flag = true;
        }(&after);
        // The lambda has already run up to its co_await. If a zero delay finished without
        // suspending, the flag would be true here.
        QVERIFY(!after);
        waitForTask(std::move(task));
        QVERIFY(after);
    }

    void delayFunctionReplacesWaiting() {
        QList<std::chrono::milliseconds> asked;
        // Finishes without suspending, so both delays below cost no time and only leave their
        // durations in the list.
        setDelayFunction([&asked](std::chrono::milliseconds duration) -> QCoro::Task<> {
            asked << duration;
            co_return;
        });
        QElapsedTimer clock;
        clock.start();
        waitForTask(delay(5000ms));
        waitForTask(delay(100ms));
        QVERIFY(clock.elapsed() < 1000);
        // init() has set the scale to 1.0, so the durations passed on equal the requested ones.
        QCOMPARE(asked, (QList<std::chrono::milliseconds>{5000ms, 100ms}));
    }

    // --- URL launcher ---

    void launchOrFail_data() {
        QTest::addColumn<bool>("canLaunch");
        QTest::addColumn<bool>("launches");
        QTest::addColumn<bool>("fails");
        QTest::newRow("opened") << true << true << false;
        // The launch itself would succeed here, so the failure can come only from the answer that
        // the URL cannot be opened.
        QTest::newRow("no program") << false << true << true;
        QTest::newRow("program failed") << true << false << true;
    }

    void launchOrFail() {
        QFETCH(bool, canLaunch);
        QFETCH(bool, launches);
        QFETCH(bool, fails);
        RecordingUrlLauncher launcher;
        launcher.canLaunchAnswer = canLaunch;
        launcher.launchAnswer = launches;
        const QUrl url(QStringLiteral("https://example.com/impressum"));
        const QString message = QStringLiteral("Browser konnte nicht geöffnet werden.");
        try {
            launchUrlOrFail(launcher, url, message);
            // Reached only without an exception. Together with the check in the handler, both a
            // missing and an unexpected exception fail the row.
            QVERIFY(!fails);
            QCOMPARE(launcher.launched, QList<QUrl>{url});
        } catch (const CustomException &failure) {
            QVERIFY(fails);
            QCOMPARE(failure.message(), message);
        }
    }

    void withoutInstalledLauncherNothingOpens() {
        ScopedUrlLauncher none(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No URL launcher")));
        QVERIFY_THROWS_EXCEPTION(
            CustomException,
            launchUrlOrFail(urlLauncher(), telephoneUrl(QStringLiteral("1")), QStringLiteral("x")));
        // Declared before the object that installs it, so it is destroyed after it and the
        // installed pointer stays valid.
        RecordingUrlLauncher fake;
        ScopedUrlLauncher installed(&fake);
        launchUrlOrFail(urlLauncher(), mailUrl(QStringLiteral("a@b.de")), QStringLiteral("x"));
        QCOMPARE(fake.launched.size(), 1);
    }

    void contactUrls_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("encoded");
        // Inner spaces of a number are encoded as %20 and stay, while the mail row loses its outer
        // spaces.
        QTest::newRow("telephone") << telephoneUrl(QStringLiteral("+49 5231 123")) << "tel:+49%205231%20123";
        QTest::newRow("mail") << mailUrl(QStringLiteral(" service@example.com "))
                              << "mailto:service@example.com";
        // The question mark becomes %3F, so "cc" and "body" stay part of the address and cannot
        // turn into header fields; contactUrls() confirms that no query is left.
        QTest::newRow("mail with query characters")
            << mailUrl(QStringLiteral("a@b.de?cc=x@y.de&body=z")) << "mailto:a@b.de%3Fcc=x@y.de&body=z";
    }

    void contactUrls() {
        QFETCH(QUrl, url);
        QFETCH(QString, encoded);
        QCOMPARE(QString::fromUtf8(url.toEncoded()), encoded);
        QVERIFY(!url.hasQuery());
    }
};

int main(int argc, char **argv) {
    // Decided before the application object below exists, because runGuardChild() creates its own
    // and a process may have only one.
    if (argc > 1 && qstrcmp(argv[1], kGuardChildArgument) == 0)
        return runGuardChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstPlatformRuntime test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_runtime.moc"

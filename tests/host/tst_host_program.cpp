// The vel_ventaro_v2 program as a user starts it: copied beside a data folder with the
// stand-in app module, run on Qt's offscreen platform.

#include "stub_app.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Starts the built program as a separate process and judges it by its exit code and its error
// output. A test installs a copy in a temporary folder, with the app's data folder beside it or
// without, and passes the path to run(), which waits for the end and collects the results in a
// Run. The folder object has to outlive the run, because it deletes the program with it.
class TestHostProgram : public QObject {
    Q_OBJECT

    struct Run {
        // Stays at -1 for a run that timed out or crashed, so neither can be taken for an expected
        // 0 or 1.
        int exitCode = -1;
        QString errors;
        QStringList reportedArguments;
    };

    // Copies the program into a folder of its own, with or without the app beside it.
    static QString install(QTemporaryDir &dir, bool withApp) {
        const QString program = dir.filePath("vel_ventaro_v2");
        // An empty path reports failure, and the tests check for it before they start anything.
        // The copy keeps the file's permissions and so can be executed.
        if (!QFile::copy(QStringLiteral(VEL_HOST_BINARY), program))
            return {};
        if (withApp && !velhost::test::copyStubApp(dir.filePath("data")))
            return {};
        return program;
    }

    static Run run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(QDir::tempPath()); // data/ is found beside the program, not here
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            // Waits for the killed process to end, so that it is not still running when process is
            // destroyed.
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        // The app reports its arguments as a JSON array on the error stream. The pattern runs to
        // the last bracket of the line, so a bracket inside an argument does not cut it short.
        const auto match = QRegularExpression("ARGUMENTS (\\[.*\\])").match(result.errors);
        if (match.hasMatch()) {
            for (const auto &value : QJsonDocument::fromJson(match.captured(1).toUtf8()).array())
                result.reportedArguments << value.toString();
        }
        return result;
    }

private slots:
    void argumentsReachTheAppInOrder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // The empty argument in the middle would shift the last one if it were lost on the way.
        QTest::newRow("app quits") << QStringList{"--report-and-quit", QStringLiteral("Gästezimmer Süd"), "",
                                                  "--base-url=http://127.0.0.1:8480"}
                                   << 0;
        QTest::newRow("app fails") << QStringList{QStringLiteral("\U0001F32C"), "--report-and-fail", "a b"}
                                   << 1;
    }
    void argumentsReachTheAppInOrder() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString program = install(dir, true);
        QVERIFY(!program.isEmpty());
        const Run result = run(program, arguments);
        // Checked first, with the program's error output as the message, since a failed start also
        // leaves the argument list empty.
        QVERIFY2(result.exitCode == exitCode, qPrintable(result.errors));
        QCOMPARE(result.reportedArguments, arguments);
    }

    void missingAppEndsWithOne() {
        QTemporaryDir dir;
        const QString program = install(dir, false);
        QVERIFY(!program.isEmpty());
        const Run result = run(program, {"--report-and-quit"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errors.contains("Cannot load the app module Vel from " + dir.filePath("data") + ":"),
                 qPrintable(result.errors));
        QVERIFY2(result.errors.contains("module \"Vel\" is not installed"), qPrintable(result.errors));
        QVERIFY2(result.errors.contains("Failed to create view controller."), qPrintable(result.errors));
    }
};

QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_host_program.moc"

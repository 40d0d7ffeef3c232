// The velcloud-sim program: its first line, its options, and a clean stop on signals.

#include "sim_test_client.h"
#include "sim_test_scenario.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Runs the built simulator as a child process and checks what a caller can see: the first output
// line, the exit code, the stderr text and the HTTP replies. Tests that need a serving program go
// through start(), which returns the port read from the first line, and they check it for 0 before
// building a client on it. refusesBadArguments launches the program directly, since it expects an
// exit and no first line. The tests share no state: every run has its own QProcess, and the logs
// are read only after the process has ended.
class TestSimCli : public QObject {
    Q_OBJECT

private slots:
    void servesUntilSignalled_data();
    void servesUntilSignalled();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void noLanAndAutoConfirm();
    void documentsBuiltInOrFromAFolder();

private:
    // Starts the program and reads its first line; gives the cloud port or 0.
    quint16 start(QProcess &process, const QStringList &extra);
};

// A return of 0 covers a program that did not start, stayed silent or printed another first line.
// The caller keeps the process in each case, and the QProcess destructor kills it if it still
// runs.
quint16 TestSimCli::start(QProcess &process, const QStringList &extra) {
    // The cloud port is left to the system and learned from the printed line. The discovery port
    // is picked beforehand, since that line tells only the cloud port.
    QStringList args = {QStringLiteral("--port"),           QStringLiteral("0"),
                        QStringLiteral("--lan-http-port"),  QStringLiteral("0"),
                        QStringLiteral("--discovery-port"), QString::number(simtest::freeUdpPort())};
    process.start(QStringLiteral(VELSIM_BINARY), args + extra);
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
        return 0;
    // Output may arrive in pieces, so this waits for a whole line. It gives up when nothing new
    // comes for 2 s; the partial line then fails the pattern and start() returns 0.
    while (!process.canReadLine() && process.waitForReadyRead(2000)) {
    }
    const QString line = QString::fromUtf8(process.readLine());
    // The pattern is anchored at both ends, so extra text on the line is a failure. A line ending
    // in ":40123" and a newline gives 40123.
    static const QRegularExpression pattern(
        QStringLiteral("^velcloud-sim listening on http://127\\.0\\.0\\.1:(\\d+)\\n$"));
    const auto match = pattern.match(line);
    if (!match.hasMatch()) {
        qWarning() << "first line:" << line;
        return 0;
    }
    return static_cast<quint16>(match.captured(1).toUInt());
}

void TestSimCli::servesUntilSignalled_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestSimCli::servesUntilSignalled() {
    QFETCH(int, signal);
    QProcess process;
    // VEL_SOURCE_DIR must name the source tree. If it is unset, the path becomes
    // "/sim/scenarios/demo.json" at the file system root.
    const quint16 port =
        start(process, {QStringLiteral("--scenario"),
                        qEnvironmentVariable("VEL_SOURCE_DIR") + QStringLiteral("/sim/scenarios/demo.json")});
    QVERIFY(port != 0);
    const simtest::Client client(QHostAddress::LocalHost, port);
    // Signing in sends a password through the program, which gives the stderr check at the end
    // something to catch.
    const QByteArray token = client.login("demo@vel.example");
    QVERIFY(!token.isEmpty());
    QCOMPARE(client.get("/Status/Devices/14677", token).bodyJson()["resultText"], "Ok");

    ::kill(static_cast<pid_t>(process.processId()), signal);
    QVERIFY(process.waitForFinished(5000));
    // A signal that the program did not handle would end it by default action, which QProcess
    // reports as CrashExit. NormalExit with code 0 therefore shows an orderly stop.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray()); // the first line stays the only one
    // Passwords never reach the log.
    QVERIFY(!process.readAllStandardError().contains("Lueften#2026"));
}

// Code 2 stands for arguments refused as such, code 1 for a well-formed call whose file or folder
// cannot be used. "mentions" is text that stderr must contain, so the user learns which argument
// is meant.
void TestSimCli::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("LAN host") << QStringList{"--host", "192.168.1.10"} << 2 << "loopback";
    QTest::newRow("any address") << QStringList{"--host", "0.0.0.0"} << 2 << "loopback";
    QTest::newRow("LAN broadcast") << QStringList{"--broadcast", "10.0.0.255"} << 2 << "loopback";
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << 2 << "--port";
    QTest::newRow("negative delay") << QStringList{"--command-delay-ms", "-1"} << 2 << "--command-delay-ms";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "frobnicate";
    // 65536 is one above the largest port number, 65535.
    QTest::newRow("document port out of range")
        << QStringList{"--document-port", "65536"} << 2 << "--document-port";
    QTest::newRow("missing documents folder")
        << QStringList{"--port", "0", "--documents", "/nonexistent/docs"} << 1 << "/nonexistent/docs";
    QTest::newRow("missing scenario")
        << QStringList{"--port", "0", "--scenario", "/nonexistent/x.json"} << 1 << "/nonexistent/x.json";
    QTest::newRow("certificate without key")
        << QStringList{"--port", "0", "--tls-cert", VEL_TEST_CA_DIR "/server.pem"} << 2 << "--tls-key";
    QTest::newRow("key that is no key") << QStringList{"--port",
                                                       "0",
                                                       "--no-lan",
                                                       "--tls-cert",
                                                       VEL_TEST_CA_DIR "/server.pem",
                                                       "--tls-key",
                                                       VEL_TEST_CA_DIR "/ca.pem"}
                                        << 1 << "private key";
}

void TestSimCli::refusesBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, mentions);
    QProcess process;
    process.start(QStringLiteral(VELSIM_BINARY), args);
    // A program that accepted the arguments and began to serve would not end, so this wait fails
    // instead of hanging.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(stderrText.contains(mentions), qPrintable(stderrText));
}

void TestSimCli::noLanAndAutoConfirm() {
    QProcess process;
    const quint16 port = start(process, {QStringLiteral("--no-lan"), QStringLiteral("--auto-confirm")});
    QVERIFY(port != 0);
    const simtest::Client client(QHostAddress::LocalHost, port);
    const QByteArray body =
        R"({"Email":"neu@vel.example","Password":"Sicher#2026","Language":"de","CustomerId":10})";
    QCOMPARE(client.post("/Account/Register", body).bodyJson()["status"], "UserOperationSuccessful");
    // No confirmation link is opened between registering and signing in; that is the effect of
    // --auto-confirm.
    QVERIFY(!client.login("neu@vel.example", "Sicher#2026").isEmpty());
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!process.readAllStandardError().contains("LAN unit"));
}

void TestSimCli::documentsBuiltInOrFromAFolder() {
    {
        // The program carries the documents in itself.
        QProcess process;
        const quint16 port = start(process, {QStringLiteral("--no-lan")});
        QVERIFY(port != 0);
        // Without --document-port the documents come from the cloud port, as the log line checked
        // below also says.
        const simtest::RawResponse r =
            simtest::Client(QHostAddress::LocalHost, port).get("/Vel30/Fehlermeldungen%20Vel30.pdf");
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.startsWith("%PDF-1.4"));
        process.terminate();
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.readAllStandardError().contains(
            "documents on http://127.0.0.1:" + QByteArray::number(port) + " ("));
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(QDir(folder.path()).filePath(QStringLiteral("Eigenes Blatt.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 eigenes");
    file.close();
    quint16 documentPort = 0;
    {
        // The probe must be closed before the program starts, or the port would still be taken;
        // the end of this block does that.
        QTcpServer probe; // a port that was free a moment ago
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        documentPort = probe.serverPort();
    }
    QProcess process;
    const quint16 port =
        start(process, {QStringLiteral("--no-lan"), QStringLiteral("--documents"), folder.path(),
                        QStringLiteral("--document-port"), QString::number(documentPort)});
    QVERIFY(port != 0);
    const simtest::Client documents(QHostAddress::LocalHost, documentPort);
    QCOMPARE(documents.get("/Eigenes%20Blatt.pdf").body, QByteArray("%PDF-1.4 eigenes"));
    QCOMPARE(documents.get("/Vel30/Fehlermeldungen%20Vel30.pdf").status, 404); // the folder replaces them
    // With a port of their own, the documents are no longer served on the cloud port.
    QCOMPARE(simtest::Client(QHostAddress::LocalHost, port).get("/Eigenes%20Blatt.pdf").status, 404);
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSimCli)
#include "tst_sim_cli.moc"

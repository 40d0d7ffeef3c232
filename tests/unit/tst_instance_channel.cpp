// A later start hands its arguments to the running app over the user's local channel,
// which only this user can create, answer or take over.

#include "hand_over_message.h"
#include "instance_channel.h"

#include "file_mode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QtEndian>

#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

// This test program started once more as another start of the app would run:
//   --channel-helper start <name>           a plain start: listens if it can, then ends
//   --channel-helper listen <name> [nobody] listens (as the account "nobody") and prints
//                                           what it receives, until it is ended
int channelHelper(int argc, char **argv) {
    const QByteArray mode = argv[2];
    if (argc > 4 && qstrcmp(argv[4], "nobody") == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        return 3;
    QCoreApplication app(argc, argv);
    InstanceChannel channel(QString::fromLocal8Bit(argv[3]));
    const bool listening = channel.listen();
    std::printf("%s\n", listening ? "listening" : "not listening");
    std::fflush(stdout);
    if (mode == "start")
        return 0;
    QObject::connect(&channel, &InstanceChannel::argumentsReceived, [](const QStringList &arguments) {
        std::printf("received %s\n", qPrintable(arguments.join(QLatin1Char(' '))));
        std::fflush(stdout);
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}

// Starts the helper and waits for its first line.
QString startHelper(QProcess &helper, const QStringList &arguments) {
    helper.start(QCoreApplication::applicationFilePath(), QStringList{"--channel-helper"} + arguments);
    if (!helper.waitForStarted(5000) || !helper.waitForReadyRead(5000))
        return QStringLiteral("<no answer>");
    return QString::fromLocal8Bit(helper.readLine()).trimmed();
}

void endHelper(QProcess &helper) {
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished(5000);
    }
}

QString freshName() {
    return QStringLiteral("vel-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

    QByteArray m_runtimeBefore;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Vel"));
        QCoreApplication::setApplicationName(QStringLiteral("vel-channel-test"));
        m_runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    }
    void cleanup() {
        if (m_runtimeBefore.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_runtimeBefore);
    }

    void handsArgumentsToTheRunningApp() {
        const QString name = freshName();
        InstanceChannel running(name);
        QVERIFY(running.listen());
        // The spy must exist before the hand-over, as it records only signals emitted after its
        // construction.
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);

        const QStringList arguments{"--notification",
                                    R"({"Device":"Ihr Lüftungsgerät Küche","Name":"Fehler"})"};
        QVERIFY(InstanceChannel(name).handOver(arguments));
        // The listener lives in this same thread, so QTRY_COMPARE runs the event loop while it
        // waits for the signal.
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), arguments);
    }

    void nobodyRunning() { QVERIFY(!InstanceChannel(freshName()).handOver({"--notification", "{}"}, 200)); }

    // Bytes that are no hand-over are dropped; the channel keeps working.
    void garbageIsDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("larger than any hand-over") << QByteArray(70 * 1024, '\xff');
        // A start that announces more texts than any message holds.
        QTest::newRow("an impossible count") << QByteArray::fromHex("7fffffff");
    }
    void garbageIsDropped() {
        QFETCH(QByteArray, bytes);
        const QString name = freshName();
        InstanceChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);
        {
            QLocalSocket socket;
            socket.connectToServer(name);
            QVERIFY(socket.waitForConnected(1000));
            socket.write(bytes);
            socket.waitForBytesWritten(1000);
            QTest::qWait(100); // a short wait: nothing may arrive
        }
        QCOMPARE(received.size(), 0);
        QVERIFY(InstanceChannel(name).handOver({"a"}));
        QTRY_COMPARE(received.size(), 1);
    }

    void handOverMessages_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome"); // HandOverRead
        QTest::addColumn<QStringList>("arguments");
        const QStringList arguments{"--notification", R"({"Name":"Fehler"})", QString()};
        const QByteArray message = encodeHandOver(arguments);
        const auto count = [](quint32 n) {
            QByteArray bytes(4, '\0');
            qToBigEndian(n, bytes.data());
            return bytes;
        };
        QTest::newRow("whole") << message << int(HandOverRead::complete) << arguments;
        QTest::newRow("cut short") << message.chopped(3) << int(HandOverRead::incomplete) << QStringList();
        QTest::newRow("no count yet")
            << QByteArray(2, '\0') << int(HandOverRead::incomplete) << QStringList();
        // QDataStream would reserve room for two thousand million texts first.
        QTest::newRow("a count no message can hold")
            << count(0x7fffffff) << int(HandOverRead::invalid) << QStringList();
        QTest::newRow("a text of odd length")
            << count(1) + count(3) + QByteArray("abc") << int(HandOverRead::invalid) << QStringList();
        QTest::newRow("a text longer than any hand-over")
            << count(1) + count(1 << 20) << int(HandOverRead::invalid) << QStringList();
        QTest::newRow("larger than any hand-over") << encodeHandOver({QString(40 * 1024, QLatin1Char('x'))})
                                                   << int(HandOverRead::invalid) << QStringList();
    }

    void handOverMessages() {
        QFETCH(QByteArray, bytes);
        QStringList arguments;
        QTEST(int(readHandOver(bytes, arguments)), "outcome");
        QTEST(arguments, "arguments");
    }

    void channelLivesInAFolderOfThisUserOnly_data() {
        QTest::addColumn<int>("runtimeMode"); // -1: XDG_RUNTIME_DIR unset
        QTest::addColumn<bool>("inRuntimeFolder");
        QTest::newRow("runtime folder") << 0700 << true;
        QTest::newRow("runtime folder others may enter: the app's own") << 0755 << false;
        QTest::newRow("no runtime folder: the app's own") << -1 << false;
    }

    void channelLivesInAFolderOfThisUserOnly() {
        QFETCH(int, runtimeMode);
        QFETCH(bool, inRuntimeFolder);
        QTemporaryDir runtime;
        if (runtimeMode < 0)
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(),
                        runtimeMode < 0 ? 0700 : runtimeMode) == 0);

        const QString name = InstanceChannel::defaultName();
        const QString folder =
            inRuntimeFolder ? runtime.path()
                            : QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                                  .filePath(QStringLiteral("channel"));
        QCOMPARE(QFileInfo(name).absolutePath(), folder);
        QCOMPARE(fileMode(folder), 0700);

        {
            InstanceChannel running(name);
            QVERIFY(running.listen());
            QVERIFY(InstanceChannel::socketFileOwnedByThisUser(name));
            QSignalSpy received(&running, &InstanceChannel::argumentsReceived);
            QVERIFY(InstanceChannel(name).handOver({"--notification", "{}"}));
            QTRY_COMPARE(received.size(), 1);
        }
        // The app that ends takes its socket file along.
        QVERIFY(!QFileInfo::exists(name));
    }

    // A plain second start cannot listen: the running app keeps its channel, also once
    // that start has ended.
    void aSecondStartLeavesTheRunningChannelAlone() {
        const QString name = freshName();
        InstanceChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);

        QProcess second;
        QCOMPARE(startHelper(second, {"start", name}), QStringLiteral("not listening"));
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);

        QVERIFY(InstanceChannel(name).handOver({"--notification", "{}"}));
        QTRY_COMPARE(received.size(), 1);
    }

    // An app that was killed leaves its socket file; the next start takes the name over.
    void aStaleSocketFileIsReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vel-ventaro.socket"));
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(path));
        InstanceChannel running(path);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);
        QVERIFY(InstanceChannel(path).handOver({"a"}));
        QTRY_COMPARE(received.size(), 1);
    }

    // Another account listens on the name first: it gets no notification, and this
    // user's start neither hands over to it nor removes its channel. With the socket file
    // handed to this user, the process behind it still gives the other account away.
    void aServerOfAnotherAccountGetsNothing_data() {
        QTest::addColumn<bool>("fileHandedToThisUser");
        QTest::newRow("its socket file") << false;
        QTest::newRow("a socket file of this user") << true;
    }

    void aServerOfAnotherAccountGetsNothing() {
        QFETCH(bool, fileHandedToThisUser);
        if (::geteuid() != 0)
            QSKIP("Needs root to run the other account's server as \"nobody\".");
        const QString name = freshName();
        QProcess other;
        const auto end = qScopeGuard([&] { endHelper(other); });
        QCOMPARE(startHelper(other, {"listen", name, "nobody"}), QStringLiteral("listening"));
        const QString path = QDir(QDir::tempPath()).filePath(name);
        QVERIFY(!InstanceChannel::socketFileOwnedByThisUser(path));
        if (fileHandedToThisUser) {
            QCOMPARE(::chown(QFile::encodeName(path).constData(), ::geteuid(), ::getegid()), 0);
            QVERIFY(InstanceChannel::socketFileOwnedByThisUser(path));
        }

        QVERIFY(!InstanceChannel(name).handOver({"--notification", R"({"Name":"geheim"})"}));
        InstanceChannel mine(name);
        QVERIFY(!mine.listen());
        QTest::qWait(200); // a short wait: the other user's socket must receive nothing
        QCOMPARE(other.readAll(), QByteArray());
    }

    // The socket file of a server is owned by another account (here: handed to "nobody").
    void aSocketFileOfAnotherAccountIsRefused() {
        if (::geteuid() != 0)
            QSKIP("Needs root to hand the socket file to another account.");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vel-ventaro.socket"));
        InstanceChannel running(path);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);
        QVERIFY(InstanceChannel::socketFileOwnedByThisUser(path));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        QVERIFY(!InstanceChannel::socketFileOwnedByThisUser(path));

        QVERIFY(!InstanceChannel(path).handOver({"--notification", "{}"}));
        QTest::qWait(100); // a short wait: nothing may arrive
        QCOMPARE(received.size(), 0);
    }
};

int main(int argc, char **argv) {
    if (argc >= 4 && qstrcmp(argv[1], "--channel-helper") == 0)
        return channelHelper(argc, argv);
    QCoreApplication app(argc, argv);
    TestInstanceChannel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instance_channel.moc"

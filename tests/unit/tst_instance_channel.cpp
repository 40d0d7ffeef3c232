// A later start hands its arguments to the running app over the user's local channel.

#include "instance_channel.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

class TestInstanceChannel : public QObject {
    Q_OBJECT

    static QString freshName() {
        // A new UUID on each call keeps the tests from meeting on one channel, or on that of an
        // app already running.
        return QStringLiteral("vel-test-") + QUuid::createUuid().toString(QUuid::Id128);
    }

private slots:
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
    void ignoresGarbage() {
        const QString name = freshName();
        InstanceChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &InstanceChannel::argumentsReceived);
        {
            QLocalSocket socket;
            socket.connectToServer(name);
            QVERIFY(socket.waitForConnected(1000));
            // The byte 0xFF occurs in no valid UTF-8 text.
            socket.write(QByteArray(70 * 1024, '\xff'));
            socket.waitForBytesWritten(1000);
        }
        // An absent signal cannot be waited for, so a fixed pause gives the listener time to read
        // the bytes first.
        QTest::qWait(100);
        QCOMPARE(received.size(), 0);
        QVERIFY(InstanceChannel(name).handOver({"a"}));
        QTRY_COMPARE(received.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instance_channel.moc"

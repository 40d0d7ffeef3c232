// 1000 snapshot requests on 20 keep-alive connections, from another process, are all
// answered correctly; the throughput is logged for the record.

#include "sim_test_scenario.h"
#include "simulator.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestSimLoad : public QObject {
    Q_OBJECT

private slots:
    void thousandSnapshotsOnTwentyConnections();
};

void TestSimLoad::thousandSnapshotsOnTwentyConnections() {
    velsim::Simulator sim;
    auto options = simtest::testOptions(QByteArray());
    options.scenarioPath = velsim::Simulator::demoScenarioPath();
    options.lan = false;
    QString error;
    QVERIFY2(sim.start(options, &error), qPrintable(error));

    QProcess load;
    load.start(QStringLiteral(VELSIM_LOAD_BINARY),
               {QStringLiteral("--url"), sim.baseUrl().toString(), QStringLiteral("--requests"),
                QStringLiteral("1000"), QStringLiteral("--connections"), QStringLiteral("20"),
                QStringLiteral("--timeout-s"), QStringLiteral("60")});
    QVERIFY(load.waitForStarted(5000));
    // The simulator runs in this thread: keep its event loop turning while the load runs.
    QTRY_VERIFY_WITH_TIMEOUT(load.state() == QProcess::NotRunning, 60000);
    const QString output = QString::fromUtf8(load.readAllStandardOutput());
    qInfo().noquote() << output.trimmed();
    QCOMPARE(load.exitCode(), 0);
    QVERIFY2(output.contains(QStringLiteral("requests 1000, connections 20, failures 0")),
             qPrintable(output));
    QVERIFY(QRegularExpression(QStringLiteral("throughput \\d+ requests/s")).match(output).hasMatch());
}

QTEST_GUILESS_MAIN(TestSimLoad)
#include "tst_sim_load.moc"

#pragma once

// The command-line tool as a user runs it: the real executable in a process of its own,
// against a simulator running in this process on a free loopback port, with its own
// home, data and settings folders in a temporary directory.

#include "command_fixture.h"
#include "simulator.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace clitest {

inline const QString password = QStringLiteral("Lueften#2026");

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// A simulator with the scenario and a fresh home for the tool.
struct CliFixture {
    velsim::Simulator sim;
    std::unique_ptr<QTemporaryDir> home;

    void start(const QByteArray &scenario, int commandDelayMs = 50, int latencyMs = 0) {
        velsim::SimulatorOptions options;
        options.port = 0;
        options.lan = false;
        options.discoveryPort = statetest::freeUdpPort();
        options.commandDelayMs = commandDelayMs;
        options.latencyMs = latencyMs;
        options.scenarioJson = scenario;
        options.logSink = [](const QString &) {};
        QString error;
        if (!sim.start(options, &error))
            qFatal("simulator did not start: %s", qPrintable(error));
        freshHome();
    }

    void freshHome() { home = std::make_unique<QTemporaryDir>(); }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : environment.keys()) {
            if (name.startsWith(QLatin1String("VEL_")))
                environment.remove(name);
        }
        const QString root = home->path();
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("VEL_DATA_DIR"), root + QStringLiteral("/documents"));
        environment.insert(QStringLiteral("VEL_CRASH_LOG"), root + QStringLiteral("/crash.log"));
        environment.insert(QStringLiteral("VEL_BASE_URL"), sim.baseUrl().toString());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return environment;
    }

    // Starts the tool; the simulator keeps answering while it runs.
    void startProcess(QProcess &process, const QStringList &arguments) const {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(VEL_CLI_EXECUTABLE), arguments);
        if (!process.waitForStarted(10000))
            qFatal("vel-ventaro-cli did not start");
    }

    static CliResult finish(QProcess &process, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        // qWait in short steps, not qWaitFor: qWaitFor sleeps 10 ms between its passes, in
        // which the simulator of this process answers nobody (bench_cli's median run went
        // from 890 to 1200 ms with it).
        while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
            QTest::qWait(5);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    CliResult run(const QStringList &arguments, const QByteArray &input = {}) const {
        QProcess process;
        startProcess(process, arguments);
        process.write(input);
        process.closeWriteChannel();
        return finish(process);
    }

    CliResult login(const QString &email) const {
        return run({QStringLiteral("login"), email}, password.toUtf8() + '\n');
    }

    // The files below the tool's home that contain the bytes.
    QStringList filesContaining(const QByteArray &bytes) const {
        QStringList found;
        QDirIterator files(home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
                found << file.fileName();
        }
        return found;
    }
};

} // namespace clitest

#pragma once

// The real app in an offscreen window against the in-process simulator (the demo
// world, documents on the simulator's port), signed in through the state object, with
// the system's URL handling replaced by a recording launcher.

#include "app_window.h"
#include "recording_url_launcher.h"
#include "sim_state_fixture.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "controller/login_register_controller.h"

#include <QTemporaryDir>

namespace uitest {

class SignedInApp {
public:
    velsim::Simulator sim;
    RecordingUrlLauncher launcher;

    // Starts the simulator and the app (once per test program).
    void start(QSize size = QSize(1280, 720)) {
        QVERIFY(m_data.isValid());
        velsim::SimulatorOptions options;
        options.lan = false;
        options.discoveryPort = statetest::freeUdpPort();
        options.commandDelayMs = 100;
        options.logSink = [](const QString &) {};
        testca::useTransport(options, testca::Transport::Https2);
        QString error;
        QVERIFY2(sim.start(options, &error), qPrintable(error));
        m_window = std::make_unique<AppWindow>(
            QStringList{QStringLiteral("--base-url"), sim.baseUrl().toString(), QStringLiteral("--ca-file"),
                        testca::caFile(), QStringLiteral("--document-host"), sim.documentHost(),
                        QStringLiteral("--data-dir"), m_data.path()},
            size);
        QVERIFY(window().app().started());
        // The app installed the system's launcher at start; the test's takes its place.
        m_launcher = std::make_unique<ScopedUrlLauncher>(&launcher);
        // Let the waiting page finish whatever it starts before the test takes over.
        (void)QTest::qWaitFor(
            [&] { return window().navigator().routes().value(0) != QLatin1String("/VelWaitingPage"); }, 1500);
        QTRY_VERIFY(!window().state().isLoading());
    }

    AppWindow &window() { return *m_window; }
    QQuickWindow &quick() { return m_window->window(); }
    Navigator &navigator() { return m_window->navigator(); }
    StateCore &core() { return m_window->state().core(); }

    // A document of the simulator as the app reaches it (http on this machine).
    QString docUrl(const QString &path) const {
        return QStringLiteral("http://") + sim.documentHost() + path;
    }

    void signIn(const QString &email = QStringLiteral("demo@vel.example")) {
        statetest::signInThroughCloud(core(), email);
        QCOMPARE(sim.requests().last().version, QByteArray("HTTP/2"));
        waitForTask(window().state().units()->getAllVentilationUnitsPairedWithCurrentUser());
        QVERIFY(!core().units().isEmpty());
    }

    // The signed-in user's unit with that display name.
    StateCore::UnitPtr unitNamed(const QString &name) {
        for (const StateCore::UnitPtr &unit : core().units()) {
            if (unit->nameLueftung && unit->nameLueftung->toText() == name)
                return unit;
        }
        return nullptr;
    }

    // Opens a page as the only one on the stack, with the named unit open (none: no unit).
    void open(const QString &route, const QString &unitName = {}) {
        core().setCurrentVentilationUnit(unitName.isEmpty() ? nullptr : unitNamed(unitName));
        window().navigator().pushAndRemoveAll(route);
        QTest::qWait(150);
    }

private:
    QTemporaryDir m_data;
    std::unique_ptr<AppWindow> m_window;
    std::unique_ptr<ScopedUrlLauncher> m_launcher;
};

} // namespace uitest

#pragma once

// The one way a UI test starts the app: the simulator in this process with a world
// (the demo world unless another is named), the cloud over https with HTTP/2 and the test
// CA (plain http on request), LAN units on request, and the real app in an offscreen
// window with the settings that reach that simulator. Helpers sign an account in through
// the state object and open pages.
//
//     uitest::TestApp app;                       // a member of the test class
//     void initTestCase() {
//         QVERIFY(app.start({.lan = true}));     // options: see TestAppOptions
//         app.signIn(QStringLiteral("demo@vel.example"), 0, QStringLiteral("/HomePage"));
//     }

#include "app_window.h"
#include "recording_url_launcher.h"
#include "sim_state_fixture.h"
#include "wait_for_task.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "simulator.h"
#include "tls_test_ca.h"

#include <QFile>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace uitest {

struct TestAppOptions {
    QString world;                     // a world file (testdata::worldPath); empty: the demo world
    QByteArray worldJson;              // a world made by the test (wins over `world`)
    nlohmann::json worldSettings = {}; // members merged into the world's "settings"
    testca::Transport transport = testca::Transport::Https2; // Http1: plain http, no --ca-file
    bool lan = false;        // LAN units on the loopback broadcast address and a free port
    int commandDelayMs = 50; // the simulator's time per command status
    bool documents = false;  // the app reaches the simulator's documents (--document-host)
    bool recordUrls = false; // `launcher` replaces the system's URL handling
    bool settle = true;      // start() waits until the waiting page has given way
    QSize size{1280, 720};
};

class TestApp {
public:
    velsim::Simulator sim;
    RecordingUrlLauncher launcher; // what the app asked to open (with recordUrls)
    TestAppOptions options;

    // Starts the simulator and the app (once per test program); false, with a warning
    // saying why, when either does not start.
    [[nodiscard]] bool start(TestAppOptions given = {}) {
        return startSimulator(std::move(given)) && startApp();
    }

    // The two steps of start(), for a test that sets the simulator up before the app
    // first reaches it.
    [[nodiscard]] bool startSimulator(TestAppOptions given = {}) {
        options = std::move(given);
        velsim::SimulatorOptions sim_options;
        sim_options.port = 0;
        sim_options.lan = options.lan;
        sim_options.lanHttpPort = 0;
        sim_options.discoveryPort = statetest::freeUdpPort();
        sim_options.commandDelayMs = options.commandDelayMs;
        sim_options.logSink = [](const QString &) {};
        testca::useTransport(sim_options, options.transport);
        if (!loadWorld(sim_options))
            return false;
        QString error;
        if (!sim.start(sim_options, &error)) {
            qWarning("the simulator did not start: %s", qPrintable(error));
            return false;
        }
        m_broadcast = sim_options.broadcastAddress.toString();
        return true;
    }
    [[nodiscard]] bool startApp() {
        QStringList arguments{QStringLiteral("--base-url"), sim.baseUrl().toString()};
        if (options.transport != testca::Transport::Http1)
            arguments << QStringLiteral("--ca-file") << testca::caFile();
        if (options.documents)
            arguments << QStringLiteral("--document-host") << sim.documentHost();
        if (options.lan)
            arguments << QStringLiteral("--discovery-broadcast") << m_broadcast
                      << QStringLiteral("--discovery-port") << QString::number(sim.discoveryPort())
                      << QStringLiteral("--lan-http-port") << QString::number(sim.lanHttpPort());
        m_window = std::make_unique<AppWindow>(arguments, options.size);
        if (!window().app().started()) {
            qWarning("the app did not start");
            return false;
        }
        // The app installed the system's launcher at start; the test's takes its place.
        if (options.recordUrls)
            m_launcher = std::make_unique<ScopedUrlLauncher>(&launcher);
        // Let the waiting page finish whatever it starts before the test takes over.
        if (options.settle && !QTest::qWaitFor(
                                  [&] {
                                      return !navigator().routes().isEmpty() &&
                                             navigator().routes().value(0) !=
                                                 QLatin1String("/VelWaitingPage") &&
                                             !window().state().isLoading();
                                  },
                                  10000)) {
            qWarning("the waiting page did not give way");
            return false;
        }
        return true;
    }

    // Closes the window before the simulator goes (cleanupTestCase).
    void stop() {
        m_launcher.reset();
        m_window.reset();
    }

    AppWindow &window() { return *m_window; }
    QQuickWindow &quick() { return m_window->window(); }
    Navigator &navigator() { return m_window->navigator(); }
    StateCore &core() { return m_window->state().core(); }

    // A document of the simulator as the app reaches it (http on this machine).
    QString docUrl(const QString &path) const {
        return QStringLiteral("http://") + sim.documentHost() + path;
    }

    // Signs the account in through the account client (mode 0 standard, 1 expert), loads
    // its units and, with a route, opens that as the only page.
    void signIn(const QString &email = QStringLiteral("demo@vel.example"), int mode = 0,
                const QString &route = {}) {
        statetest::signInThroughCloud(core(), email, mode);
        // The transport asked for is the one used (Qt chose h2 by ALPN over https).
        QCOMPARE(sim.requests().last().version, testca::versionOf(options.transport));
        waitForTask(window().state().units()->getAllVentilationUnitsPairedWithCurrentUser());
        core().notifyListeners();
        if (route.isEmpty())
            return;
        navigator().pushAndRemoveAll(route);
        QVERIFY2(window().waitForPage(route), qPrintable(route));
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
        navigator().pushAndRemoveAll(route);
        QVERIFY2(window().waitForPage(route), qPrintable(route));
    }

private:
    bool loadWorld(velsim::SimulatorOptions &sim_options) const {
        QByteArray text = options.worldJson;
        if (text.isEmpty()) {
            const QString path =
                options.world.isEmpty() ? velsim::Simulator::demoScenarioPath() : options.world;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("world %s: %s", qPrintable(path), qPrintable(file.errorString()));
                return false;
            }
            text = file.readAll();
        }
        if (options.worldSettings.empty()) {
            sim_options.scenarioJson = text;
            return true;
        }
        nlohmann::ordered_json world = nlohmann::ordered_json::parse(text.toStdString());
        for (const auto &[name, value] : options.worldSettings.items())
            world["settings"][name] = value;
        sim_options.scenarioJson = QByteArray::fromStdString(world.dump());
        return true;
    }

    QString m_broadcast;
    std::unique_ptr<AppWindow> m_window;
    std::unique_ptr<ScopedUrlLauncher> m_launcher;
};

} // namespace uitest

#pragma once

// A state object wired to a simulator running in this process: real HTTP over loopback,
// the real page stack and dialog service.

#include "change_notifier/change_provider.h"
#include "controller/login_register_controller.h"
#include "simulator.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"
#include "wait_for_task.h"

#include <QTest>
#include <QUdpSocket>

#include <memory>

// waitForTask for tasks without a result.
inline void waitForTask(QCoro::Task<> task, int limitMs = 15000)
{
    waitForTask([](QCoro::Task<> inner) -> QCoro::Task<int> {
        co_await std::move(inner);
        co_return 0;
    }(std::move(task)), limitMs);
}

namespace statetest {

// multi@ has two Vel50 (11, 12) and a Vel30 (21); one@ a single Vel50; split@ one Vel50
// and one Vel30; none@ nothing.
inline QByteArray scenario()
{
    return R"({
  "settings": {"liveData": false},
  "accounts": [
    {"email": "multi@test.example", "password": "Lueften#2026", "units": [11, 12, 21]},
    {"email": "one@test.example", "password": "Lueften#2026", "units": [31]},
    {"email": "split@test.example", "password": "Lueften#2026", "units": [41, 42]},
    {"email": "none@test.example", "password": "Lueften#2026"}
  ],
  "units": [
    {"guid": 11, "productId": 14675, "softwareVersion": "V1.29", "values": {"NameLueftung": "Bad"}},
    {"guid": 12, "productId": 14675, "softwareVersion": "V1.29",
     "values": {"NameLueftung": "Anbau", "FilterMeldungGeraet": 1}},
    {"guid": 21, "productId": 14677, "softwareVersion": "V1.35", "values": {"NameLueftung": "Küche"}},
    {"guid": 31, "productId": 14675, "softwareVersion": "V1.29", "values": {"NameLueftung": "Wohnung"}},
    {"guid": 41, "productId": 14675, "softwareVersion": "V1.29", "values": {"NameLueftung": "Erdgeschoss"}},
    {"guid": 42, "productId": 14677, "softwareVersion": "V1.35", "values": {"NameLueftung": "Obergeschoss"}}
  ]
})";
}

inline quint16 freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

struct Fixture {
    velsim::Simulator sim;
    Navigator navigator;
    VelShowDialog dialogs{navigator};
    std::unique_ptr<ChangeProvider> state;

    explicit Fixture(const QByteArray &scenarioJson = scenario(), const QString &baseUrlOverride = {})
    {
        velsim::SimulatorOptions options;
        options.port = 0;
        options.lan = false;
        options.commandDelayMs = 50;
        options.discoveryPort = freeUdpPort();
        options.scenarioJson = scenarioJson;
        options.logSink = [](const QString &) {};
        QString error;
        if (!sim.start(options, &error))
            qFatal("simulator did not start: %s", qPrintable(error));
        navigator.push(QStringLiteral("/HomePage"));

        ChangeProviderServices services;
        services.http = std::make_shared<NetworkHttpClient>();
        services.settings.baseUrl = baseUrlOverride.isEmpty() ? sim.baseUrl().toString() : baseUrlOverride;
        services.settings.documentHost = QStringLiteral("docs.test.example");
        services.navigator = &navigator;
        services.dialogs = &dialogs;
        services.customerId = [] { return 10; };
        state = std::make_unique<ChangeProvider>(services);
    }

    // Signs in through the account client and installs the user, as the sign-in flow does.
    void signIn(const QString &email)
    {
        const HttpReply reply = waitForTask(
            state->loginRegisterController.login(email, QStringLiteral("Lueften#2026"), QStringLiteral("de")));
        User user;
        user.email = email;
        user.token = interpretLoginReply(reply);
        state->currentUser = user;
    }

    QStringList unitNames() const
    {
        QStringList names;
        for (const auto &unit : state->currentUser->ventilationUnits)
            names << (unit->nameLueftung ? unit->nameLueftung->toText() : QStringLiteral("?"));
        return names;
    }

    QStringList displayedNames() const
    {
        QStringList names;
        for (const auto &unit : state->displayedVentilationUnits())
            names << (unit->nameLueftung ? unit->nameLueftung->toText() : QStringLiteral("?"));
        return names;
    }
};

// Runs a task in the background so a test can act while it waits (for a dialog).
struct Background {
    struct State {
        bool done = false;
        std::exception_ptr error;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    explicit Background(QCoro::Task<> task) { drive(std::move(task), state); }
    bool done() const { return state->done; }

private:
    static QCoro::Task<> drive(QCoro::Task<> task, std::shared_ptr<State> s)
    {
        try {
            co_await task;
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
    }
};

} // namespace statetest

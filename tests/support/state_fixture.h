#pragma once

// The state object with the real page stack and dialog service. Without a simulator its
// base URL points at a closed port; tests that talk to the cloud use SimFixture
// (sim_state_fixture.h), which wraps this one.

#include "change_notifier/change_provider.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "change_notifier/units_part.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "wait_for_task.h"

#include <QStringList>

#include <memory>

// waitForTask for tasks without a result.
inline void waitForTask(QCoro::Task<> task, int limitMs = 15000) {
    waitForTask(
        [](QCoro::Task<> inner) -> QCoro::Task<int> {
            co_await std::move(inner);
            co_return 0;
        }(std::move(task)),
        limitMs);
}

namespace statetest {

using UnitPtr = StateCore::UnitPtr;
using UnitList = StateCore::UnitList;

inline QStringList namesOf(const UnitList &units) {
    QStringList names;
    for (const UnitPtr &unit : units)
        names << (unit && unit->nameLueftung ? unit->nameLueftung->toText() : QStringLiteral("?"));
    return names;
}

// The state object, its page stack and its dialogs outlive the fixture on purpose, as they
// outlive every operation in the app: work a test leaves waiting (a dialog that was never
// closed, a request still on its way) may resume after the test and must find them.
struct StateFixture {
    Navigator &navigator = *new Navigator;
    VelShowDialog &dialogs = *new VelShowDialog(navigator);
    ChangeProvider *provider = nullptr;
    std::shared_ptr<NetworkHttpClient> http; // the state object's client

    static AppSettings settingsFor(const QString &baseUrl) {
        AppSettings settings;
        settings.baseUrl = baseUrl;
        settings.documentHost = QStringLiteral("docs.test.example");
        // A search in a test never reaches a real network.
        settings.discoveryBroadcast = QStringLiteral("127.255.255.255");
        return settings;
    }

    explicit StateFixture(const QString &baseUrl = QStringLiteral("http://127.0.0.1:9"))
        : StateFixture(settingsFor(baseUrl)) {}

    StateFixture(const StateFixture &) = delete;
    StateFixture &operator=(const StateFixture &) = delete;

    explicit StateFixture(const AppSettings &settings) {
        navigator.push(QStringLiteral("/HomePage"));
        ChangeProviderServices services;
        http = std::make_shared<NetworkHttpClient>();
        http->setRequestTimeout(std::chrono::milliseconds(settings.requestTimeoutMs));
        services.http = http;
        services.settings = settings;
        services.navigator = &navigator;
        services.dialogs = &dialogs;
        services.customerId = [] { return 10; };
        provider = new ChangeProvider(services);
    }

    StateCore &core() const { return provider->core(); }
    UnitsPart &units() const { return *provider->units(); }
    ProgramsPart &programs() const { return *provider->programs(); }

    // Signs a user in with these units, shown on the home page as the user's list.
    void signInWith(const UnitList &units, const QString &token = QStringLiteral("t")) {
        User user;
        user.email = QStringLiteral("test@test.example");
        user.token = token;
        user.ventilationUnits = units;
        core().signIn(user);
        core().displayUserList();
        core().notifyListeners();
    }

    QStringList unitNames() const { return namesOf(core().units()); }
    QStringList displayedNames() const { return namesOf(core().displayedVentilationUnits()); }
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
    static QCoro::Task<> drive(QCoro::Task<> task, std::shared_ptr<State> s) {
        try {
            co_await task;
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
    }
};

} // namespace statetest

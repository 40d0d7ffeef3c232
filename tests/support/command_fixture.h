#pragma once

// The state object against the in-process simulator, set up for changes to units:
// units of one account loaded, the fixed waits (before each status poll, after a
// restart) shortened and recorded, and readers for what the simulator received.

#include "sim_state_fixture.h"

#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "platform/delay.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>

namespace statetest {

// cmd@ owns three Vel50 with the sensitivities 1, 2 and 3 (11 "Bad", 12 "Anbau", 13
// "Keller"), a Vel30 (21 "Küche") and a Vel20 behind a control panel (51 "Flur").
// Unit 13's programs have a single switch point per day and an empty Tuesday; unit 14
// ("Dach") has no ventilation program ("{}").
inline QByteArray commandScenario() {
    return testdata::world("commands");
}

inline velsim::Fault cloudFault(const QString &pattern, const QByteArray &method = {}) {
    velsim::Fault f;
    f.server = QStringLiteral("cloud");
    f.pathPattern = pattern;
    f.method = method;
    return f;
}

// A command to `pattern` whose outcome the simulator forces; no status means the
// replies lack "status".
inline velsim::Fault forcedCommand(const QString &pattern, std::optional<int> status, bool immediate = false,
                                   const QString &message = {}) {
    velsim::Fault f = cloudFault(pattern, "POST");
    f.forceCommandStatus = true;
    f.commandStatus = status;
    f.commandImmediate = immediate;
    f.commandStatusMessage = message;
    return f;
}

struct CommandFixture : SimFixture {
    // A fixed wait the app asked for, unscaled, and the sequence number of the last
    // request the simulator had received when the wait began (-1: none yet).
    struct Wait {
        qint64 ms = 0;
        qint64 afterRequest = -1;
    };

    explicit CommandFixture(int commandDelayMs = 50)
        : SimFixture(commandScenario()) {
        sim.setCommandDelayMs(commandDelayMs);
        // Polls 10 ms apart: 40 of them outlast the simulator's command delay, and the
        // restart's 5 s become 100 ms.
        setDelayScale(0.02);
        signIn(QStringLiteral("cmd@test.example"));
        waitForTask(units().getAllVentilationUnitsPairedWithCurrentUser());
        sim.clearRequests();
        setDelayFunction([this](std::chrono::milliseconds wait) -> QCoro::Task<> {
            const auto received = sim.requests();
            waits << Wait{wait.count(), received.isEmpty() ? -1 : received.last().seq};
            if (onWait)
                onWait(wait);
            co_await timerWait(scaledDelay(wait));
        });
    }
    ~CommandFixture() {
        setDelayFunction({});
        setDelayScale(1.0);
    }

    // Every fixed wait since the fixture was set up, in the order they began.
    QList<Wait> waits;
    // Runs as each wait begins (before any time passes).
    std::function<void(std::chrono::milliseconds)> onWait;

    // What the app did, in order: each request the simulator received as "METHOD path"
    // (a status poll as "poll", whatever its token), each fixed wait as "wait <ms>".
    QStringList timeline() const {
        QStringList lines;
        qsizetype nextWait = 0;
        const auto waitsUpTo = [&](qint64 seq) {
            for (; nextWait < waits.size() && waits[nextWait].afterRequest < seq; ++nextWait)
                lines << QStringLiteral("wait %1").arg(waits[nextWait].ms);
        };
        for (const auto &request : sim.requests()) {
            waitsUpTo(request.seq);
            lines << (request.path.startsWith("/api/Command/Status/")
                          ? QStringLiteral("poll")
                          : QString::fromLatin1(request.method + ' ' + request.path));
        }
        waitsUpTo(std::numeric_limits<qint64>::max());
        return lines;
    }

    CommandsPart &commands() const { return *provider->commands(); }
    CommandProgressModel &progress() const { return *commands().commandProgress(); }

    UnitPtr unit(qint64 guid) const { return core().unitByGuid(guid); }
    void select(qint64 guid) { QVERIFY(core().setCurrentVentilationUnit(unit(guid))); }
    // Selects the units for modification as the home page's long presses do, and opens
    // the settings page for them as the selection's button does: a change reaches the
    // selection only from there.
    void modify(const QList<qint64> &guids) {
        for (const qint64 guid : guids) {
            const UnitPtr u = unit(guid);
            units().onPressLongVentilationUnitsIndexForModification(
                guid, *u->productId, u->featureWord->toDecimalInteger().value_or(0));
        }
        if (!navigator.routes().contains(QStringLiteral("/SettingsPage")))
            navigator.push(QStringLiteral("/SettingsPage"), true);
    }

    QList<velsim::RecordedRequest> requestsTo(const QByteArray &prefix, const QByteArray &method = {}) const {
        return statetest::requestsTo(sim, prefix, method);
    }
    int statusPolls() const { return int(requestsTo("/api/Command/Status/").size()); }
    // The command bodies by unit path ("/api/Command/11" -> body), in the order sent.
    QStringList commandBodies(const QByteArray &prefix = "/api/Command/") const {
        QStringList bodies;
        for (const auto &request : requestsTo(prefix, "POST"))
            bodies << QString::fromUtf8(request.path + " " + request.body);
        return bodies;
    }

    // Runs a change that may end in a dialog: gives the dialog's title and text ("" when
    // none opened) after pressing its button, once the change has ended.
    QString runToEnd(QCoro::Task<> change) {
        Background run(std::move(change));
        QString dialog;
        for (int turns = 0; !run.done() && turns < 2000; ++turns) {
            if (VelDialogModel *top = dialogs.topDialog()) {
                dialog += top->title() + u'|' + top->text();
                waitForTask(dialogs.pressButton(0));
                continue;
            }
            QTest::qWait(5);
        }
        if (!run.done())
            QTest::qFail("the change did not end", __FILE__, __LINE__);
        if (run.state->error)
            QTest::qFail("the change threw", __FILE__, __LINE__);
        return dialog;
    }
};

// The loading texts in the order they were shown.
struct LoadingTexts {
    QStringList texts;
    QObject context; // ends the connection with this recorder
    explicit LoadingTexts(StateCore &core) {
        QObject::connect(&core, &StateCore::statusChanged, &context, [this, &core] {
            if (core.isLoading() && (texts.isEmpty() || texts.last() != core.loadingText()))
                texts << core.loadingText();
        });
    }
};

} // namespace statetest

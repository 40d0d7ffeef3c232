#pragma once

// The world of the discovery, pairing and notification tests: LAN units on 127.0.0.81-87
// that answer the probe on the loopback broadcast address.

#include "sim_state_fixture.h"

#include "change_notifier/discovery_part.h"
#include "change_notifier/pairing_part.h"
#include "platform/delay.h"

#include <QTest>

namespace pairingtest {

// pair@ has 901 (on the LAN as .85); one@ has 911; three@ has 911, 912, 913; none@ nothing.
// .81 (801) has free slots and a manual token; .82 (802) has all four slots taken;
// .83 (a PN-X2 panel) and .84 (a Vel30) have app access switched off, so their token
// stays empty; .86 is a product the app does not know and answers twice; .87 needs a
// firmware update.
inline QByteArray scenario() {
    return testdata::world("pairing");
}

struct LanFixture : statetest::SimFixture {
    // The unknown product (127.0.0.86) keeps quiet unless a test lets it answer: its
    // dialog would sit on top of every page.
    LanFixture()
        : SimFixture(scenario(), {}, true) {
        sim.setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.86")), {{"answersDiscovery", false}});
        // Waits are shortened to nothing, so commands are applied at once too.
        sim.setCommandDelayMs(0);
    }

    DiscoveryPart &discovery() const { return *provider->discovery(); }
    PairingPart &pairing() const { return *provider->pairing(); }

    // Runs a search and waits until `count` units are listed.
    bool search(int count) {
        waitForTask(discovery().sendBroadcastDiscoverLocalNetwork());
        return QTest::qWaitFor([&] { return discovery().foundCount() >= count; }, 5000);
    }

    // Starts a search and waits until the unit at `address` is listed.
    bool waitForRow(const QString &address) {
        discovery().startSearch();
        return QTest::qWaitFor([&] { return rowOf(address) >= 0; }, 5000);
    }

    // The row of the found unit with that address.
    int rowOf(const QString &address) const {
        const auto &found = discovery().foundVentilationUnits();
        for (int i = 0; i < found.size(); ++i) {
            if (found[i]->ipAddress == address)
                return i;
        }
        return -1;
    }

    // Requests the LAN units received, as "METHOD <address><path> <body>", in order.
    QStringList lanRequests() const {
        QStringList lines;
        for (const auto &request : sim.requests()) {
            if (request.server == QLatin1String("lan"))
                lines << QStringLiteral("%1 %2%3 %4")
                             .arg(QString::fromLatin1(request.method), request.localAddress.toString(),
                                  QString::fromLatin1(request.path), QString::fromUtf8(request.body))
                             .trimmed();
        }
        return lines;
    }

    // Cloud requests whose path starts with the prefix, as "<path> <body>".
    QStringList cloudRequests(const QByteArray &prefix) const {
        QStringList lines;
        for (const auto &request : sim.requests()) {
            if (request.server == QLatin1String("cloud") && request.path.startsWith(prefix))
                lines << (QString::fromLatin1(request.path) + QLatin1Char(' ') +
                          QString::fromUtf8(request.body))
                             .trimmed();
        }
        return lines;
    }
};

// The dialog on top of the page stack as "title: text", or "" when there is none.
inline QString topDialog(const statetest::StateFixture &f) {
    VelDialogModel *dialog = f.dialogs.topDialog();
    return dialog ? dialog->title() + QStringLiteral(": ") + dialog->text() : QString();
}

} // namespace pairingtest

// The presenters of the pairing pages on the real state object against the simulator's LAN
// units: the details page follows the chosen unit (its rows, its unit types), "Koppeln"
// starts one pairing however often it is pressed while that runs, the back action is
// refused meanwhile, and the manual page sends nothing for a token it refuses.

#include "pairing_scenario.h"

#include "generated/intl/l10n.h"
#include "pairing_page_texts.h"
#include "pairing_presenters.h"

#include <QSignalSpy>

using namespace pairingtest;

namespace {

// The state object of the fixture is the one the presenters follow.
struct Fixture : LanFixture {
    Fixture() {
        ChangeProvider::setInstance(provider);
        signIn(QStringLiteral("none@test.example"));
    }
    ~Fixture() { ChangeProvider::setInstance(nullptr); }

    // Searches and picks the unit at the address; "/SetPairingInfos" is on top then.
    void choose(const QString &address) {
        QVERIFY(waitForRow(address));
        waitForTask(pairing().chooseFoundVentilationUnit(rowOf(address)));
        QCOMPARE(navigator.routes().last(), QStringLiteral("/SetPairingInfos"));
    }

    int cloudCount(const QByteArray &path) const { return cloudRequests(path).size(); }
};

QStringList rowIds(const PairingInfoPresenter &presenter) {
    QStringList ids;
    for (const QVariant &row : presenter.rows())
        ids << row.value<pairingpages::InfoRow>().id;
    return ids;
}

const QStringList allTypes{"Vel-30", "Vel50", "Vel50QZ", "Vel50T", "Vel80/90", "Vel20"};

} // namespace

class TestPairingPagePresenters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }
    void init() { setDelayScale(0); }
    void cleanup() { setDelayScale(1); }

    // The unit type list reads the unit being paired; without one it offers every type.
    // (Each opening of the page makes its own presenter.)
    void detailsFollowTheChosenUnit() {
        Fixture f;
        {
            PairingInfoPresenter none;
            QVERIFY(!none.hasUnit());
            QVERIFY(none.rows().isEmpty());
            QCOMPARE(none.unitTypeNames(), allTypes);
        }

        f.choose(QStringLiteral("127.0.0.84")); // a Vel-30
        {
            PairingInfoPresenter vel30;
            QVERIFY(vel30.hasUnit());
            QCOMPARE(rowIds(vel30), QStringList({"identification", "serialNumber", "softwareVersion"}));
            QCOMPARE(vel30.unitTypeNames(), QStringList{"Vel-30"});
            QVERIFY(!vel30.showsPairedUsers());
            // Leaving the page ends the selection.
            f.navigator.pop();
            QVERIFY(!vel30.hasUnit());
            QCOMPARE(vel30.unitTypeNames(), allTypes);
        }

        f.choose(QStringLiteral("127.0.0.82")); // a Vel50 with four users
        PairingInfoPresenter info;
        QCOMPARE(rowIds(info),
                 QStringList({"identification", "serialNumber", "softwareVersion", "unitType"}));
        QCOMPARE(info.unitTypeNames(), QStringList({"Vel50", "Vel50QZ", "Vel50T", "Vel80/90", "Vel20"}));
        QCOMPARE(info.unitTypeName(), QStringLiteral("Vel50"));
        QVERIFY(info.showsPairedUsers());
        info.setUnitTypeName(QStringLiteral("Vel80/90"));
        QCOMPARE(info.unitTypeName(), QStringLiteral("Vel80/90"));
        QCOMPARE(info.rows().last().value<pairingpages::InfoRow>().value, QStringLiteral("Vel80/90"));
    }

    // A second "Koppeln" while the first runs starts nothing, and back is refused until
    // the pairing has ended (here: on the start page).
    void koppelnRunsOncePairingAtATime() {
        Fixture f;
        setDelayScale(0.05); // the waits give the second press its chance
        f.choose(QStringLiteral("127.0.0.81"));
        NavEntry *page = f.navigator.top();
        PairingInfoPresenter info;
        info.setNavEntry(page);
        QSignalSpy running(&info, &PairingPagePresenter::pairingRunningChanged);
        f.sim.clearRequests();

        info.pair();
        QVERIFY(info.pairingRunning());
        QVERIFY(!page->allowsBack());
        QVERIFY(!f.navigator.maybePop());
        info.pair();
        info.pair();

        QVERIFY(QTest::qWaitFor([&] { return !info.pairingRunning(); }, 10000));
        QCOMPARE(running.count(), 2);
        QCOMPARE(f.navigator.routes(), QStringList{"/CurrentValuesPage"});
        QCOMPARE(f.lanRequests().filter(QStringLiteral(R"(55005/0 {"value":1})")).size(), 1);
        QCOMPARE(f.cloudCount("/Pairing/PairDevice"), 1);
    }

    // A failed pairing ends the guard too: the page can be left and "Koppeln" pressed again.
    void failedPairingReleasesThePage() {
        Fixture f;
        f.choose(QStringLiteral("127.0.0.84")); // app access off: its token stays empty
        NavEntry *page = f.navigator.top();
        PairingInfoPresenter info;
        info.setNavEntry(page);
        info.pair();
        QVERIFY(QTest::qWaitFor([&] { return f.dialogs.topDialog() != nullptr; }, 5000));
        QVERIFY(topDialog(f).contains(QStringLiteral("Fehler beim Abfragen des Pairing Tokens")));
        QVERIFY(info.pairingRunning()); // until the failure is acknowledged
        waitForTask(f.dialogs.pressButton(0));
        QVERIFY(QTest::qWaitFor([&] { return !info.pairingRunning(); }, 5000));
        QVERIFY(page->allowsBack());
        QCOMPARE(f.navigator.routes().last(), QStringLiteral("/SetPairingInfos"));
    }

    void manualPairingChecksTheTokenFirst_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Notwendig";
        QTest::newRow("16 characters") << "HAND801HAND801HA"
                                       << "Text darf maximal 15 Zeichen lang sein.";
        QTest::newRow("umlaut") << "HÄND801"
                                << "Keine Sonderzeichen und Umlaute erlaubt.";
    }
    void manualPairingChecksTheTokenFirst() {
        QFETCH(QString, token);
        Fixture f;
        ManualPairingPresenter manual;
        QTEST(manual.pair(token), "message");
        QVERIFY(!manual.pairingRunning());
        QTest::qWait(50); // a short wait: no request may be sent
        QCOMPARE(f.cloudCount("/Pairing/PairDevice"), 0);
    }

    // The typed token pairs with the type chosen on the page (every type is offered; one
    // the list does not hold is not taken).
    void manualPairingPairsWithTheChosenType() {
        Fixture f;
        ManualPairingPresenter manual;
        manual.setPanel(QStringLiteral("mini"));
        QCOMPARE(manual.steps().size(), 2);
        QCOMPARE(manual.unitTypeNames(), allTypes);
        QCOMPARE(manual.unitTypeName(), QStringLiteral("Vel-30"));
        manual.setUnitTypeName(QStringLiteral("Vel99"));
        QCOMPARE(manual.unitTypeName(), QStringLiteral("Vel-30"));
        manual.setUnitTypeName(QStringLiteral("Vel50T"));

        QCOMPARE(manual.pair(QStringLiteral("HAND801")), QString());
        QVERIFY(manual.pairingRunning());
        QCOMPARE(manual.pair(QStringLiteral("HAND801")), QString()); // runs already: nothing new
        QVERIFY(QTest::qWaitFor([&] { return !manual.pairingRunning(); }, 10000));
        QCOMPARE(f.cloudCount("/Pairing/PairDevice"), 1);
        QCOMPARE(f.navigator.routes(), QStringList{"/CurrentValuesPage"});
        QCOMPARE(f.sim.unitParameter(801, QStringLiteral("UnitName"))->get<std::string>(),
                 std::string("Vel50T"));
    }

    void openStepStaysWithinTheSteps() {
        ManualPairingPresenter manual;
        QCOMPARE(manual.openStep(), 0);
        manual.setOpenStep(2);
        QCOMPARE(manual.openStep(), 2);
        manual.setOpenStep(3); // the Smart page has three steps
        QCOMPARE(manual.openStep(), 2);
        manual.setPanel(QStringLiteral("mini"));
        QCOMPARE(manual.openStep(), 0);
    }
};

QTEST_MAIN(TestPairingPagePresenters)
#include "tst_pairing_page_presenters.moc"

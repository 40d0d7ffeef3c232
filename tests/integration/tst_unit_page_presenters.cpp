// The presenters of the home and current values pages on the real state object: the
// multi-selection buttons, opening a single unit, deleting a unit that needs a firmware
// update, the value rows following a refresh, the time program rows, and the periodic
// refresh against the simulator.

#include "sim_state_fixture.h"
#include "unit_builder.h"

#include "change_notifier/change_provider.h"
#include "current_values_presenter.h"
#include "generated/intl/l10n.h"
#include "home_presenter.h"
#include "model/unit_types.h"
#include "navigation/vel_info_dialogs.h"
#include "platform/delay.h"
#include "unit_status_presenter.h"

#include <QSignalSpy>
#include <QTest>

using namespace statetest;

namespace {

// A unit of the builder with the values the current values page shows.
UnitPtr shownUnit(qint64 guid, const QString &name, int productId = 14675, qint64 featureWord = 141) {
    UnitPtr u = unit(guid, name, productId, featureWord);
    u->operationMode = intVariable(1);
    u->ventilationLevel = intVariable(2);
    u->remainingTermFilter = intVariable(90);
    return u;
}

// The state object with a signed-in user, installed as the one the presenters follow.
struct Fixture : StateFixture {
    explicit Fixture(const UnitList &units) {
        signInWith(units);
        ChangeProvider::setInstance(provider);
    }
    ~Fixture() { ChangeProvider::setInstance(nullptr); }
    QList<qint64> selection() const { return units().unitsForModification(); }
};

// Six units for the select-all rules: two of the selected type, one of them offline,
// one needing a firmware update, one with other equipment, one of another product.
UnitList selectionUnits() {
    UnitPtr offline = unit(3, "C offline");
    offline->isOnline = false;
    UnitPtr old = unit(4, "D alt");
    old->softwareVersion = QStringLiteral("V1.26");
    return {unit(1, "A"), unit(2, "B"), offline, old, unit(5, "E", 14675, 12), unit(6, "F", 14677)};
}

int snapshotRequests(const velsim::Simulator &sim) {
    int count = 0;
    for (const velsim::RecordedRequest &request : sim.requests()) {
        if (request.path.startsWith("/api/Snapshot/"))
            ++count;
    }
    return count;
}

// One unit with an update rate of 2.5 minutes.
QByteArray refreshScenario() {
    return QByteArrayLiteral(
        "{\"settings\": {\"liveData\": false},"
        " \"accounts\": [{\"email\": \"one@test.example\", \"password\": \"Lueften#2026\","
        " \"units\": [31]}],"
        " \"units\": [{\"guid\": 31, \"productId\": 14675, \"softwareVersion\": \"V1.29\","
        " \"updateRate\": 2.5, \"values\": {\"NameLueftung\": \"Wohnung\", \"FeatureWord\": 12}}]}");
}

} // namespace

class TestUnitPagePresenters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    // --- home page ------------------------------------------------------------------------------

    // Select-all takes only the units a long press could take, and gives them back.
    void selectAllTakesWhatALongPressCouldSelect() {
        Fixture f(selectionUnits());
        HomePresenter home;
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        QVERIFY(home.selectionRunning());

        home.toggleSelectAllOfType();
        QCOMPARE(f.selection(), (QList<qint64>{1, 2}));
        QVERIFY(home.allOfTypeSelected());

        home.toggleSelectAllOfType();
        QVERIFY(f.selection().isEmpty());
        QCOMPARE(f.units().selectedProductId(), 0);
        QVERIFY(!home.allOfTypeSelected());
        QVERIFY(!home.selectionRunning());
    }

    // With a search on screen, select-all takes only the displayed units.
    void selectAllStaysWithinTheDisplayedUnits() {
        Fixture f({unit(1, "Bad"), unit(2, "Bad oben"), unit(3, "Küche")});
        HomePresenter home;
        f.units().filterList(QStringLiteral("bad"));
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        home.toggleSelectAllOfType();
        QCOMPARE(f.selection(), (QList<qint64>{2, 1}));
    }

    // The settings button opens the first selected unit even when a search hides it.
    void settingsButtonFindsTheFirstSelectedUnitInTheWholeList() {
        Fixture f({unit(1, "Bad"), unit(2, "Küche"), unit(3, "Keller")});
        HomePresenter home;
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        f.units().filterList(QStringLiteral("küche"));
        home.openSettingsForSelection();
        QVERIFY(f.core().currentVentilationUnit());
        QCOMPARE(f.core().currentVentilationUnit()->guid, qint64(1));
        QCOMPARE(f.navigator.routes().last(), QStringLiteral("/SettingsPage"));
        QCOMPARE(f.navigator.top()->argument(), QVariant(true));
        QCOMPARE(f.selection(), (QList<qint64>{1, 2})); // the selection goes along
    }

    // Whatever opens a single unit clears a leftover multi-selection first.
    void openingASingleUnitClearsTheSelection_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::newRow("card") << "card"
                              << "/CurrentValuesPage";
        QTest::newRow("contact link of an update row") << "contact"
                                                       << "/ContactInstallerPage";
    }
    void openingASingleUnitClearsTheSelection() {
        QFETCH(QString, path);
        QFETCH(QString, route);
        Fixture f({unit(1, "A"), unit(2, "B"), unit(3, "C")});
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        f.units().setAllOfTypeSelected(true);
        if (path == QLatin1String("card")) {
            HomePresenter home;
            home.openUnit(3);
        } else {
            UnitStatusPresenter status;
            status.setGuid(3);
            status.openContactInstaller();
        }
        QVERIFY(f.selection().isEmpty());
        QCOMPARE(f.units().selectedProductId(), 0);
        QCOMPARE(f.units().selectedFeatureWord(), qint64(0));
        QVERIFY(!f.units().allOfTypeSelected());
        QCOMPARE(f.core().currentVentilationUnit()->guid, qint64(3));
        QCOMPARE(f.navigator.routes().last(), route);
    }

    // Delete asks first; its buttons close that question even when another dialog came
    // over it meanwhile; OK unpairs at the cloud under its loading text and opens the
    // start page.
    void deleteAsksThenUnpairsAndOpensTheStartPage() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.navigator.pushAndRemoveAll(QStringLiteral("/HomePage"));
        f.navigator.push(QStringLiteral("/CurrentValuesPage"));
        QStringList loadingTexts;
        connect(&f.core(), &StateCore::statusChanged, this, [&] { loadingTexts << f.core().loadingText(); });

        UnitStatusPresenter status;
        status.setProvider(f.provider);
        status.setGuid(12);
        QVERIFY(status.canDelete());
        status.askToDelete();
        VelDialogModel *question = f.dialogs.topDialog();
        QVERIFY(question);
        QCOMPARE(question->title(), QStringLiteral("Gerät löschen"));
        QCOMPARE(question->text(), QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?"));
        QCOMPARE(question->buttonCaptions(), (QStringList{"Abbrechen", "Ok"}));

        // A failure dialog opens over the question; "Abbrechen" closes the question only.
        Background failure(f.core().showOkDialog(QStringLiteral("Fehler"), QStringLiteral("später")));
        QTRY_COMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Fehler"));
        question->press(0);
        QTRY_COMPARE(f.navigator.depth(), 3);
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Fehler"));
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(failure.done());
        QVERIFY(f.sim.accountUnits(QStringLiteral("multi@test.example")).contains(12));

        status.askToDelete();
        waitForTask(f.dialogs.pressButton(1)); // OK
        QTRY_VERIFY(!f.sim.accountUnits(QStringLiteral("multi@test.example")).contains(12));
        QTRY_COMPARE(f.navigator.routes(), QStringList{"/HomePage"});
        QTRY_VERIFY(!f.core().isLoading());
        QVERIFY(loadingTexts.contains(QStringLiteral("Gerät wird entkoppelt...")));
        QVERIFY(!f.core().unitByGuid(12));
        QVERIFY(!f.dialogs.topDialog());
    }

    void aUnitWithGuidZeroCannotBeDeleted() {
        Fixture f({unit(0, "Ohne Guid"), unit(1, "A")});
        UnitStatusPresenter status;
        status.setGuid(0);
        QVERIFY(status.hasUnit());
        QVERIFY(!status.canDelete());
        status.askToDelete();
        QVERIFY(!f.dialogs.topDialog());
    }

    // The reload lists all units again: the search text and the error filter end with it.
    void reloadEndsSearchAndErrorFilter() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.units().filterVentilationUnitsErrorState();
        QCOMPARE(f.displayedNames(), QStringList{"Anbau"});
        f.units().filterList(QStringLiteral("an"));
        f.units().filterVentilationUnitsErrorState();
        f.units().filterVentilationUnitsErrorState();
        QVERIFY(f.units().errorFilterActive());

        f.units().startReloadVentilationUnits();
        QVERIFY(f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QStringLiteral("Geräte werden neu geladen..."));
        QTRY_VERIFY(!f.core().isLoading());
        QCOMPARE(f.displayedNames(), (QStringList{"Bad", "Anbau", "Küche"}));
        QCOMPARE(f.units().searchText(), QString());
        QVERIFY(!f.units().errorFilterActive());
    }

    // --- current values page ----------------------------------------------------------------------

    // A refresh with the same rows updates values in place; a different row set resets.
    void valueRowsFollowTheUnitWithoutRebuilding() {
        UnitPtr first = shownUnit(1, "A");
        Fixture f({first, shownUnit(2, "B")});
        f.core().setCurrentVentilationUnit(first);
        CurrentValuesPresenter values;
        QSignalSpy resets(values.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy rowChanges(values.rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy changed(&values, &CurrentValuesPresenter::changed);
        QCOMPARE(values.rows()->rowCount(), 3);

        f.core().notifyListeners(); // about something else
        QCOMPARE(changed.size(), 0);
        QCOMPARE(rowChanges.size(), 0);

        // The same unit reloaded with another level.
        UnitPtr reloaded = shownUnit(1, "A");
        reloaded->ventilationLevel = intVariable(4);
        f.core().replaceUnit(reloaded);
        f.core().notifyListeners();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(rowChanges.size(), 1);
        QCOMPARE(values.rows()->data(values.rows()->index(1), CurrentValueRowsModel::ValueRole).toString(),
                 QStringLiteral("Lüftungsstufe 3"));

        // The expert view shows more rows.
        f.core().currentUser()->mode = 1;
        f.core().notifyListeners();
        QCOMPARE(resets.size(), 1);
        QVERIFY(values.expert());
        QCOMPARE(values.rows()->rowCount(), 5); // filter life and the air damper join
    }

    void settingsButtonNeedsACompletelyReadUnit() {
        UnitPtr partly = unit(1, "Teilweise");
        partly->isSupported = false;
        Fixture f({partly, unit(2, "B")});
        f.core().setCurrentVentilationUnit(partly);
        CurrentValuesPresenter values;
        QVERIFY(values.updateNecessary());
        const int depth = f.navigator.depth();
        values.openSettings();
        QCOMPARE(f.navigator.depth(), depth);
    }

    void timeProgramRows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("ventilation");
        QTest::newRow("ventilation program") << "ventilationProgram" << true << true;
        QTest::newRow("damper program") << "damperProgram" << true << false;
        QTest::newRow("ventilation program not loaded") << "ventilationProgram" << false << true;
        QTest::newRow("damper program not loaded") << "damperProgram" << false << false;
    }
    void timeProgramRows() {
        QFETCH(QString, action);
        QFETCH(bool, loaded);
        QFETCH(bool, ventilation);
        UnitPtr u = unit(1, "A");
        if (!loaded) {
            (ventilation ? u->timeProgram : u->damperTimeProgram).reset();
            u->timeProgramLoadError = QStringLiteral("Zeitprogramm konnte nicht gelesen werden.");
        }
        Fixture f({u, unit(2, "B")});
        f.core().setCurrentVentilationUnit(u);
        CurrentValuesPresenter values;
        values.openTimeProgram(action);
        if (loaded) {
            QCOMPARE(f.navigator.routes().last(), QStringLiteral("TimeSwitchWeekdayPage"));
            QCOMPARE(f.navigator.top()->argument().toMap().value("editable"), QVariant(false));
            QCOMPARE(f.programs().isVentilationTimeProgram(), std::optional<bool>(ventilation));
        } else {
            VelDialogModel *dialog = f.dialogs.topDialog();
            QVERIFY(dialog);
            QCOMPARE(dialog->title(), QStringLiteral("Fehler beim Laden des Zeitprogramms"));
            QVERIFY(dialog->text().startsWith(QStringLiteral("Zeitprogramm konnte nicht gelesen werden.")));
            QVERIFY(dialog->text().endsWith(VelTimeProgramLoadError::hint()));
            QVERIFY(!f.programs().isVentilationTimeProgram().has_value());
            waitForTask(f.dialogs.pressButton(0));
            QVERIFY(!f.dialogs.topDialog());
        }
    }

    // The periodic refresh against the simulator: one snapshot per period, none while
    // another operation is loading, none after the page closed. Minutes are shortened by
    // the delay scale.
    void periodicRefresh() {
        SimFixture f(refreshScenario());
        f.signIn(QStringLiteral("one@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QVERIFY(f.core().currentVentilationUnit());
        ChangeProvider::setInstance(f.provider);
        const auto forget = qScopeGuard([] {
            ChangeProvider::setInstance(nullptr);
            setDelayScale(1.0);
        });
        setDelayScale(0.002); // a minute lasts 120 ms

        CurrentValuesPresenter values;
        values.startRefresh();
        QCOMPARE(values.refreshPeriodMinutes(), 3); // 2.5 rounded half away from zero
        QCOMPARE(values.refreshIntervalMs(), 360);
        QVERIFY(values.refreshRunning());

        f.sim.clearRequests();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(snapshotRequests(f.sim) >= 3, 5000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(
            snapshotRequests(f.sim) <= elapsed / 360 + 1,
            qPrintable(QStringLiteral("%1 snapshots in %2 ms").arg(snapshotRequests(f.sim)).arg(elapsed)));
        QTRY_VERIFY(!f.core().isLoading());

        // While another operation shows its loading display, ticks do nothing. (It starts
        // right after a tick's refresh has finished: a refresh still on its way would end
        // the display when it arrives.)
        f.sim.clearRequests();
        // A tick's refresh has come back once, after its request, the refreshed unit has
        // taken the open one's place.
        UnitPtr openAtRequest;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!openAtRequest && snapshotRequests(f.sim) >= 1)
                    openAtRequest = f.core().currentVentilationUnit();
                return openAtRequest && f.core().currentVentilationUnit() != openAtRequest;
            },
            5000));
        f.core().setStatusIsLoading(QStringLiteral("Daten werden gesendet..."));
        f.sim.clearRequests();
        QTest::qWait(800); // a wait of two ticks: no refresh may be asked for
        QCOMPARE(snapshotRequests(f.sim), 0);
        QVERIFY(f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QStringLiteral("Daten werden gesendet..."));
        f.core().setStatusIsReady();

        // Only while the page is on top: under the settings page it pauses (a dialog over
        // the page does not count), and it goes on when the page is on top again.
        NavEntry *page = f.navigator.push(QStringLiteral("/CurrentValuesPage"));
        values.setNavEntry(page);
        QVERIFY(values.refreshRunning());
        f.core().dialogs().showCustomOkCancelDialog(QStringLiteral("Frage"), QString(), nullptr, nullptr);
        QVERIFY(values.refreshRunning());
        f.navigator.pop();
        f.navigator.push(QStringLiteral("/SettingsPage"));
        QVERIFY(!values.refreshRunning());
        QTest::qWait(100); // a short wait for a refresh still on its way
        f.sim.clearRequests();
        QTest::qWait(800); // a wait of two ticks: no refresh may be asked for
        QCOMPARE(snapshotRequests(f.sim), 0);
        f.navigator.pop();
        QVERIFY(values.refreshRunning());
        QCOMPARE(values.refreshIntervalMs(), 360);

        values.stopRefresh();
        QVERIFY(!values.refreshRunning());
        QTest::qWait(100); // a short wait for a refresh still on its way
        f.sim.clearRequests();
        QTest::qWait(800); // a wait of two ticks: no refresh may be asked for
        QCOMPARE(snapshotRequests(f.sim), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnitPagePresenters)
#include "tst_unit_page_presenters.moc"

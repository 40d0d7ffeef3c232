// The presenters of the settings and time switch pages against the real state object
// and page stack, without a window: which body and rows the page shows as the state
// changes, where the links lead, the confirmations, and the time switch pages' steps.

#include "picker_actions.h"
#include "settings_page_presenter.h"
#include "time_switch_presenter.h"
#include "unit_status_presenter.h"

#include "state_fixture.h"

#include "change_notifier/commands_part.h"
#include "generated/intl/l10n.h"
#include "model/unit_types.h"
#include "navigation/vel_dialog_model.h"

#include <QTest>

using statetest::UnitPtr;

namespace {

Variable integer(qint64 value, int paraId) {
    return Variable(value, Parameter{paraId, 0});
}

// A unit the app can control, with the variables the rows read.
UnitPtr controllableUnit(qint64 guid, const QString &name,
                         VentilationUnitKind kind = VentilationUnitKind::Vel50) {
    auto unit = makeVentilationUnit(kind);
    unit->guid = guid;
    unit->productId = kind == VentilationUnitKind::Vel30 ? 14677 : 14675;
    unit->softwareVersion = QStringLiteral("V1.40");
    unit->isSupported = true;
    unit->nameLueftung = Variable(name, Parameter{1, 0});
    unit->operationMode = integer(3, 2);
    unit->featureWord = integer(141, 3);
    return unit;
}

// Seven days; Monday has an active switch point at 06:30 (level 1) and an unused one.
QList<Weekday> weekProgram() {
    QList<Weekday> days;
    for (int d = 0; d < 7; ++d)
        days.append(Weekday{d, false, {}});
    SwitchPoint used{0, QTime(6, 30), 390, 2, true};
    SwitchPoint unused{1, QTime(0, 0), 0, 0, false};
    days[1].switchPoints = {used, unused};
    return days;
}

} // namespace

class TestSettingsPresenters : public QObject {
    Q_OBJECT

    std::unique_ptr<statetest::StateFixture> f;

    void signInAs(int mode, const statetest::UnitList &units) {
        f->signInWith(units);
        f->core().currentUser()->mode = mode;
        QVERIFY(f->core().setCurrentVentilationUnit(units.first()));
    }
    VelDialogModel *topDialog() const { return f->dialogs.topDialog(); }

private slots:
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }
    void init() { f = std::make_unique<statetest::StateFixture>(); }
    void cleanup() { f.reset(); }

    // The body follows the state: nothing selected, a unit the app cannot control, the
    // loading display, the rows.
    void bodyAndTitle() {
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        QCOMPARE(presenter.body(), QStringLiteral("noUnit"));
        QCOMPARE(presenter.title(), QString());

        const UnitPtr unit = controllableUnit(7, QStringLiteral("Wohnzimmer"));
        signInAs(0, {unit});
        QCOMPARE(presenter.body(), QStringLiteral("rows"));
        QCOMPARE(presenter.title(), QStringLiteral("Wohnzimmer"));
        presenter.setMultiSelection(true);
        QCOMPARE(presenter.title(), QStringLiteral("Mehrfachauswahl"));
        QCOMPARE(presenter.rowIds().first(), QStringLiteral("hint"));

        f->core().setStatusIsLoading(QStringLiteral("Daten werden gesendet..."));
        QCOMPARE(presenter.body(), QStringLiteral("loading"));
        f->core().setStatusIsReady();
        QCOMPARE(presenter.body(), QStringLiteral("rows"));
    }

    // The firmware test is the full one: a Vel20 behind a panel older than 1.44 cannot be
    // controlled even though its snapshot was read completely; a partly read unit neither.
    void firmwareCheck_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("productId");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("panelVersion");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("body");
        QTest::newRow("Vel50 V1.27") << int(VentilationUnitKind::Vel50) << 14675 << "V1.27"
                                     << "" << true << "rows";
        QTest::newRow("Vel50 V1.26") << int(VentilationUnitKind::Vel50) << 14675 << "V1.26"
                                     << "" << true << "updateNecessary";
        QTest::newRow("Vel30 V1.32") << int(VentilationUnitKind::Vel30) << 14677 << "V1.32"
                                     << "" << true << "updateNecessary";
        QTest::newRow("Vel20 behind panel V1.43") << int(VentilationUnitKind::Vel20) << 14682 << "1.35"
                                                  << "V1.43" << true << "updateNecessary";
        QTest::newRow("Vel20 behind panel V1.44") << int(VentilationUnitKind::Vel20) << 14682 << "1.35"
                                                  << "V1.44" << true << "rows";
        QTest::newRow("VelOra 3.53 behind panel") << int(VentilationUnitKind::VelOra) << 14689 << "3.53"
                                                  << "V1.46" << true << "updateNecessary";
        QTest::newRow("partly read unit") << int(VentilationUnitKind::Vel50) << 14675 << "V1.29"
                                          << "" << false << "updateNecessary";
    }
    void firmwareCheck() {
        QFETCH(int, kind);
        QFETCH(int, productId);
        QFETCH(QString, version);
        QFETCH(QString, panelVersion);
        QFETCH(bool, supported);
        QFETCH(QString, body);
        const UnitPtr unit = controllableUnit(7, QStringLiteral("Bad"), VentilationUnitKind(kind));
        unit->productId = productId;
        unit->softwareVersion = version;
        unit->isSupported = supported;
        if (!panelVersion.isEmpty()) {
            unit->controlPanel = ControlPanelPNX2{};
            unit->controlPanel->productId = 14676;
            unit->controlPanel->softwareVersion = panelVersion;
        }
        signInAs(1, {unit});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        QCOMPARE(presenter.body(), body);
        // The rows are built only for a unit the app can control.
        QCOMPARE(presenter.rowIds().isEmpty(), body != QLatin1String("rows"));
    }

    // The rows follow the user's mode and the multi-selection as soon as the state says so.
    void rowsFollowTheState() {
        const UnitPtr first = controllableUnit(7, QStringLiteral("Bad"));
        const UnitPtr second = controllableUnit(8, QStringLiteral("Flur"));
        signInAs(0, {first, second});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        QVERIFY(!presenter.rowIds().contains(QStringLiteral("Restart")));
        QVERIFY(presenter.rowIds().contains(QStringLiteral("RemoveUnit")));

        f->core().currentUser()->mode = 1;
        f->core().notifyListeners();
        QVERIFY(presenter.rowIds().contains(QStringLiteral("Restart")));
        QVERIFY(presenter.rowIds().contains(QStringLiteral("VentilationTimeProgram")));

        // The page's banners (the same piece as on the other unit pages) stand aside
        // while a multi-selection runs.
        UnitStatusPresenter status;
        status.setProvider(f->provider);
        first->isOnline = false;
        f->core().notifyListeners();
        QCOMPARE(status.banners().size(), 1);
        f->units().onPressLongVentilationUnitsIndexForModification(7, 14675, 141);
        f->units().onPressLongVentilationUnitsIndexForModification(8, 14675, 141);
        // A single unit's settings page knows nothing of a selection made elsewhere.
        f->navigator.push(QStringLiteral("/SettingsPage"));
        f->core().notifyListeners();
        QVERIFY(presenter.rowIds().contains(QStringLiteral("RemoveUnit")));
        QCOMPARE(status.banners().size(), 1);
        // The page the selection's button opens.
        f->navigator.push(QStringLiteral("/SettingsPage"), true);
        f->core().notifyListeners();
        QVERIFY(!presenter.rowIds().contains(QStringLiteral("RemoveUnit")));
        QVERIFY(!presenter.rowIds().contains(QStringLiteral("divider.remove")));
        QCOMPARE(status.banners().size(), 0);
    }

    // A program that did not load opens the load error dialog with its reason, which a tap
    // outside does not close; a loaded one opens the pages for editing or for display.
    void timeProgramLinks() {
        const UnitPtr unit = controllableUnit(7, QStringLiteral("Bad"));
        unit->timeProgram.reset();
        unit->timeProgramLoadError = QStringLiteral("Http Status Code: 500\n/TimeProgram/7/301");
        unit->damperTimeProgram = weekProgram();
        signInAs(1, {unit});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);

        presenter.runAction(QStringLiteral("ventilationTimeProgram"));
        NavEntry *top = f->navigator.top();
        QVERIFY(top->isDialog());
        QCOMPARE(top->name(), QStringLiteral("VelTimeProgramLoadError"));
        QCOMPARE(top->model()->property("argument").toString(), unit->timeProgramLoadError);
        QVERIFY(!f->navigator.dismissByBarrier());
        QVERIFY(!f->navigator.maybePop());
        QVERIFY(f->navigator.pop());

        presenter.runAction(QStringLiteral("damperTimeProgram"));
        QCOMPARE(f->navigator.routes().last(), QStringLiteral("/TimeSwitchSettingCopyPage"));
        QCOMPARE(f->programs().isVentilationTimeProgram(), std::optional<bool>(false));

        // From the current values page: the weekday page, not editable.
        TimeSwitchPresenter timeSwitch;
        timeSwitch.setProvider(f->provider);
        timeSwitch.openTimeProgram(false, false);
        QCOMPARE(f->navigator.top()->name(), QStringLiteral("TimeSwitchWeekdayPage"));
        QCOMPARE(f->navigator.top()->argument(), QVariant(false));
    }

    // Filter reset, restart and removal ask first; "Abbrechen" closes the question and
    // starts nothing.
    void confirmations_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("filter") << "filterChange"
                                << "Filterstand zurücksetzen"
                                << "Möchten Sie den Filterstand wirklich zurücksetzen?";
        QTest::newRow("restart") << "restart"
                                 << "Softwareneustart Steuerung"
                                 << "Softwareneustart Befehl an die Steuerung senden?";
        QTest::newRow("remove") << "removeUnit"
                                << "Gerät löschen"
                                << "Möchten Sie dieses Gerät wirklich entfernen?";
    }
    void confirmations() {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, text);
        signInAs(1, {controllableUnit(7, QStringLiteral("Bad"))});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        const QStringList before = f->navigator.routes();
        presenter.runAction(action);
        QVERIFY(topDialog());
        QCOMPARE(topDialog()->title(), title);
        QCOMPARE(topDialog()->text(), text);
        QCOMPARE(topDialog()->buttonCaptions(), (QStringList{"Abbrechen", "Ok"}));
        waitForTask(f->dialogs.pressButton(0));
        QCOMPARE(f->navigator.routes(), before);
        QVERIFY(!f->core().isLoading());
    }

    void serviceContactLink() {
        signInAs(0, {controllableUnit(7, QStringLiteral("Bad"))});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        presenter.runAction(QStringLiteral("serviceContact"));
        QCOMPARE(f->navigator.routes().last(), QStringLiteral("/ContactInstallerPage"));
    }

    // Display mode: a tap on a switch point does nothing. Editing: it fills an unused
    // switch point locally and opens it; the day page forgets it when shown again.
    void switchPointsDisplayAndEdit() {
        const UnitPtr unit = controllableUnit(7, QStringLiteral("Bad"));
        unit->timeProgram = weekProgram();
        signInAs(1, {unit});
        f->programs().setIsVentilationTimeProgram(true);
        TimeSwitchPresenter presenter;
        presenter.setProvider(f->provider);
        QVERIFY(presenter.programHasDays());

        presenter.openDay(1);
        QCOMPARE(f->navigator.top()->name(), QStringLiteral("TimeSwitchDisplayDetailPage"));
        QCOMPARE(f->navigator.top()->argument(), QVariant(false));
        QCOMPARE(presenter.dayTitle(), QStringLiteral("Montag"));
        const int depth = f->navigator.depth();
        presenter.openSwitchPoint(1);
        QCOMPARE(f->navigator.depth(), depth);
        QCOMPARE(f->programs().selectedSwitchPointIndex(), std::nullopt);

        presenter.setEditable(true);
        presenter.openSwitchPoint(0);
        QCOMPARE(f->navigator.routes().last(), QStringLiteral("/TimeSwitchSettingPage"));
        QCOMPARE(presenter.switchPointTitle(), QStringLiteral("Montag - Schaltpunkt 1"));
        QCOMPARE(presenter.timeText(), QStringLiteral("06:30 Uhr"));
        QCOMPARE(presenter.valueText(), S().ventilationLevel1());
        QCOMPARE(presenter.valueLabel(), S().operationMode());

        f->navigator.pop();
        presenter.dayPageShown();
        QCOMPARE(f->programs().selectedSwitchPointIndex(), std::nullopt);
        presenter.openSwitchPoint(1);
        // The unused switch point starts at the time of the tap, still unused.
        const QTime now = QTime::currentTime();
        QVERIFY(qAbs(presenter.hour() * 60 + presenter.minute() - (now.hour() * 60 + now.minute())) <= 1);
        QCOMPARE(unit->timeProgram->at(1).switchPoints.at(1).active, std::optional<bool>(false));
        QCOMPARE(presenter.switchPointTitle(), QStringLiteral("Montag - Schaltpunkt 2"));
    }

    // An empty program gives the day page no days; "Kopieren" without a marked day does
    // nothing; marks keep their order.
    void copyPages() {
        const UnitPtr unit = controllableUnit(7, QStringLiteral("Bad"));
        unit->timeProgram = weekProgram();
        unit->damperTimeProgram = QList<Weekday>{};
        signInAs(1, {unit});
        f->programs().setIsVentilationTimeProgram(false);
        TimeSwitchPresenter presenter;
        presenter.setProvider(f->provider);
        QVERIFY(presenter.hasProgram());
        QVERIFY(!presenter.programHasDays());
        QCOMPARE(presenter.valueLabel(), QStringLiteral("Zustand Zuluftklappe:"));

        f->programs().setIsVentilationTimeProgram(true);
        presenter.chooseSource(1);
        QCOMPARE(f->navigator.routes().last(), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        QCOMPARE(presenter.destinationTitle(), QStringLiteral("Montag, kopieren nach"));
        const QStringList routes = f->navigator.routes();
        presenter.copy();
        QVERIFY(!f->core().isLoading());
        QCOMPARE(f->navigator.routes(), routes);
        presenter.toggleDestination(3);
        presenter.toggleDestination(2);
        presenter.toggleDestination(1); // the source itself is no destination
        QVERIFY(presenter.hasDestinations());
        QCOMPARE(f->programs().selectedWeekdayDestinations(), (QList<int>{3, 2}));
        presenter.toggleDestination(3);
        QCOMPARE(f->programs().selectedWeekdayDestinations(), QList<int>{2});
        // Leaving the destination page forgets them.
        f->navigator.pop();
        QVERIFY(f->programs().selectedWeekdayDestinations().isEmpty());
    }

    // A partly read unit: the update block with empty texts for what is missing, and a
    // change that reaches it anyway (as one of the units selected for modification) ends
    // in the generic failure, not in a crash.
    void partlyReadUnit() {
        auto partial = makeVentilationUnit(VentilationUnitKind::Vel50);
        partial->guid = 9;
        partial->productId = 14675;
        signInAs(1, {partial});
        SettingsPagePresenter presenter;
        presenter.setProvider(f->provider);
        QCOMPARE(presenter.body(), QStringLiteral("updateNecessary"));
        UnitStatusPresenter status; // the update block of the page
        status.setProvider(f->provider);
        QCOMPARE(status.identificationLines(), QStringList{" / V / "});

        PickerActions pickers;
        pickers.setProvider(f->provider);
        QVERIFY(pickers.applyPicked(QStringLiteral("FilterLife"), true, 6));
        QTRY_VERIFY(topDialog());
        QCOMPARE(topDialog()->title(), QStringLiteral("Unbekannter Fehler"));
        QCOMPARE(topDialog()->text(),
                 QStringLiteral("Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen."));
        waitForTask(f->dialogs.pressButton(0));
        QTRY_VERIFY(!f->core().isLoading());
        QVERIFY(!partial->filterLife);
    }

    // A wheel left where it started sends nothing: no loading display, no command.
    void unmovedPickerSendsNothing() {
        const UnitPtr unit = controllableUnit(7, QStringLiteral("Bad"));
        unit->targetRoomTemperature = Variable(21.5, Parameter{40, 0});
        signInAs(1, {unit});
        PickerActions pickers;
        pickers.setProvider(f->provider);
        bool loadingSeen = false;
        connect(&f->core(), &StateCore::statusChanged, this, [&] { loadingSeen |= f->core().isLoading(); });
        QVERIFY(!pickers.applyPicked(QStringLiteral("TargetRoomTemperature"), false, 21));
        QVERIFY(!pickers.applyPicked(QStringLiteral("NoSuchSetting"), true, 21));
        QTest::qWait(20); // a short wait: nothing may start loading
        QVERIFY(!loadingSeen);
        QCOMPARE(unit->targetRoomTemperature->toText(), QStringLiteral("21.5"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsPresenters)
#include "tst_settings_presenters.moc"

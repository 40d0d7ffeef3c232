// The home list of the state object (search, sort, error filter, multi-selection, the
// list model) and the texts and links of the open unit, on units built here.

#include "state_fixture.h"
#include "unit_builder.h"

#include "change_notifier/home_list_model.h"
#include "exceptions/exceptions.h"
#include "model/unit_types.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace statetest;

namespace {

// A signed-in user whose units the home page shows as the user's own list.
struct Fixture : StateFixture {
    // The units reach the state through a sign-in, so a test starts with a user, a session and the
    // full list on display.
    explicit Fixture(const UnitList &units = {}) { signInWith(units); }
    QStringList displayed() const { return displayedNames(); }
};

} // namespace

// The tests drive the real state object: they call the functions behind f.units() and f.core() and
// read the outcome from the displayed list, the change signals and the list model. The displayed
// list is either the user's own list or a separate one made by a search or filter. Many checks
// depend on which of the two is active.
class TestHomeList : public QObject {
    Q_OBJECT

private slots:
    void sortAlternatesDirection() {
        Fixture f({unit(1, "b"), unit(2, "A"), unit(3, "c")});
        QSignalSpy changed(&f.core(), &StateCore::changed);
        f.units().sortVentilationUnitsAlphabetic();
        // The first call sorts Z to A and the next one A to Z, so the direction is remembered
        // between calls.
        QCOMPARE(f.displayed(), (QStringList{"c", "b", "A"}));
        f.units().sortVentilationUnitsAlphabetic();
        QCOMPARE(f.displayed(), (QStringList{"A", "b", "c"}));
        // One notification for each sort.
        QCOMPARE(changed.size(), 2);
        // Sorting the displayed list sorts the user's list: they are the same list.
        QCOMPARE(f.core().units().first()->nameLueftung->toText(), QStringLiteral("A"));
    }

    void searchIsCaseInsensitiveInUserOrder() {
        Fixture f({unit(1, "Küche"), unit(2, "Bad oben"), unit(3, "BAD unten")});
        f.units().filterList(QStringLiteral("bad"));
        // The two hits keep the order of the user's list and are not sorted by name.
        QCOMPARE(f.displayed(), (QStringList{"Bad oben", "BAD unten"}));
        // A search shows a list of its own, so the user's list stays complete behind it.
        QVERIFY(!f.core().displaysUserList());
        // Küche was not among the last hits, so a new search must start from the full list. The
        // upper-case Ü also has to match the lower-case one.
        f.units().filterList(QStringLiteral("KÜ"));
        QCOMPARE(f.displayed(), QStringList{"Küche"});
        // An empty search text means no filter, not a search without hits.
        f.units().filterList(QString());
        QCOMPARE(f.displayed().size(), 3);
    }

    void errorFilterTogglesBackToTheUserList() {
        UnitPtr broken = unit(1, "Fehler");
        // This unit and the next ones each have one reason to be listed: a device error, being
        // offline, or a filter message.
        broken->deviceError = DeviceError{258, QStringLiteral("1.2"), QStringLiteral("x")};
        UnitPtr offline = unit(2, "Offline");
        offline->isOnline = false;
        UnitPtr filter = unit(3, "Filter");
        filter->filterMessage = intVariable(1);
        // The filter message is a number: a real 1.0 counts, a text "1" does not.
        UnitPtr realFilter = unit(5, "Filter real");
        realFilter->filterMessage = Variable(1.0, Parameter{2, 0});
        UnitPtr textFilter = unit(6, "Filter Text");
        textFilter->filterMessage = textVariable(QStringLiteral("1"));
        Fixture f({broken, unit(4, "Gut"), offline, filter, realFilter, textFilter});

        f.units().filterVentilationUnitsErrorState();
        QVERIFY(f.units().errorFilterActive());
        // "Gut" has no fault, and the text "1" is not a number, so both drop out. The others keep
        // the user's order.
        QCOMPARE(f.displayed(), (QStringList{"Fehler", "Offline", "Filter", "Filter real"}));
        f.units().filterVentilationUnitsErrorState();
        QVERIFY(!f.units().errorFilterActive());
        QVERIFY(f.core().displaysUserList());
        // Comparing addresses proves that this is the same list object again and not an equal
        // copy.
        QCOMPARE(&f.core().displayedVentilationUnits(), &f.core().units());
    }

    void multiSelection() {
        Fixture f({unit(1, "a"), unit(2, "b")});
        // The arguments are the unit's guid, its product and its feature word. The last two
        // describe what further units must match.
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        QCOMPARE(f.units().unitsForModification(), (QList<qint64>{1, 2}));
        // A second long press on a selected unit takes it out again, while the product stays as
        // long as one unit is left.
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        QCOMPARE(f.units().unitsForModification(), QList<qint64>{2});
        QCOMPARE(f.units().selectedProductId(), 14675);
        f.units().setAllOfTypeSelected(true);
        // Unit 2 is the last one selected. Removing it must also reset the product and the feature
        // word, or the old type would go on limiting the next selection.
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        QVERIFY(f.units().unitsForModification().isEmpty());
        QCOMPARE(f.units().selectedProductId(), 0);
        QCOMPARE(f.units().selectedFeatureWord(), qint64(0));
        // The select-all button starts over with the next selection.
        QVERIFY(!f.units().allOfTypeSelected());
    }

    // The selection belongs to the home page it was made on: it ends when that page
    // closes, and reaches only the settings page opened for it.
    void selectionLivesWithItsHomePage() {
        Fixture f({unit(1, "a"), unit(2, "b"), unit(3, "c")});
        // The home page is pushed on top of another page here, so that it can be closed later by a
        // plain pop().
        f.navigator.pushAndRemoveAll(QStringLiteral("/CurrentValuesPage"));
        f.navigator.push(QStringLiteral("/HomePage"));
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.units().onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        // Selecting is not enough: while the home page is on top there are no targets, although
        // two units are selected.
        QVERIFY(f.units().modificationTargets().isEmpty());
        // The true passed along ties this settings page to the selection. The copy page opened
        // above it reaches the same units.
        f.navigator.push(QStringLiteral("/SettingsPage"), true);
        f.navigator.push(QStringLiteral("/TimeSwitchSettingCopyPage"));
        QCOMPARE(f.units().modificationTargets(), (QList<qint64>{1, 2}));
        // Going back to the home page closes the pages above it but not the page itself, so the
        // selection survives.
        f.navigator.popUntil(QStringLiteral("/HomePage"));
        QCOMPARE(f.units().unitsForModification(), (QList<qint64>{1, 2}));
        f.navigator.pop(); // the home page
        QVERIFY(f.units().unitsForModification().isEmpty());
        QCOMPARE(f.units().selectedProductId(), 0);
        // A single unit's settings page under a leftover selection reaches its unit alone.
        f.units().onPressLongVentilationUnitsIndexForModification(3, 14675, 141);
        // The same route without the flag: unit 3 is selected, yet it must not become a target.
        f.navigator.push(QStringLiteral("/SettingsPage"));
        QVERIFY(f.units().modificationTargets().isEmpty());
    }

    // The side menu's "Home" goes back to the open start page; it opens one only when none is.
    void startPageIsNeverStackedTwice() {
        Fixture f({unit(1, "a"), unit(2, "b")});
        f.navigator.pushAndRemoveAll(QStringLiteral("/HomePage"));
        f.navigator.push(QStringLiteral("/CurrentValuesPage"));
        f.navigator.push(QStringLiteral("/SettingsPage"));
        // The start page lies at the bottom of the stack, so the two pages above it are removed
        // and no second one is added.
        f.units().openStartPage();
        QCOMPARE(f.navigator.routes(), QStringList{QStringLiteral("/HomePage")});
        // Now no start page is open. One is pushed, and the page below it stays.
        f.navigator.pushAndRemoveAll(QStringLiteral("/MyProfilPage"));
        f.units().openStartPage();
        QCOMPARE(f.navigator.routes(),
                 (QStringList{QStringLiteral("/MyProfilPage"), QStringLiteral("/HomePage")}));
    }

    void tooltip_data() {
        QTest::addColumn<int>("selectedProduct");
        QTest::addColumn<qint64>("selectedWord");
        QTest::addColumn<qint64>("guid");
        QTest::addColumn<QString>("expected");
        const QString offline =
            QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.");
        const QString otherType =
            QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung (Bypass, VOC "
                           "Sensor, ...) gleichzeitig geändert werden.");
        // Product 0 and word 0 stand for no selection, so any unit that is online may be chosen.
        QTest::newRow("nothing selected, online") << 0 << qint64(0) << qint64(1) << QString();
        QTest::newRow("nothing selected, offline") << 0 << qint64(0) << qint64(3) << offline;
        QTest::newRow("same type") << 14675 << qint64(141) << qint64(1) << QString();
        // A matching type does not help a unit that is offline.
        QTest::newRow("same type, offline") << 14675 << qint64(141) << qint64(3) << offline;
        // The product is equal, but 13 differs from the unit's 141; both numbers have to match.
        QTest::newRow("other equipment") << 14675 << qint64(13) << qint64(1) << otherType;
        QTest::newRow("other product") << 14677 << qint64(141) << qint64(1) << otherType;
        // No displayed unit has guid 99. The answer is an empty text, not an error.
        QTest::newRow("not displayed") << 0 << qint64(0) << qint64(99) << QString();
    }

    void tooltip() {
        QFETCH(int, selectedProduct);
        QFETCH(qint64, selectedWord);
        QFETCH(qint64, guid);
        QFETCH(QString, expected);
        UnitPtr off = unit(3, "aus");
        off->isOnline = false;
        Fixture f({unit(1, "a"), unit(2, "b", 14677), off});
        // The selection keeps the product and word it is given, so a guid that is not in the list
        // can set the type to compare with.
        if (selectedProduct != 0) // a unit of that kind is selected (not one of the listed)
            f.units().onPressLongVentilationUnitsIndexForModification(999, selectedProduct, selectedWord);
        QCOMPARE(f.units().getTooltipMessageText(guid), expected);
    }

    void operationModeTooltip_data() {
        QTest::addColumn<bool>("offModeUnavailable");
        QTest::addColumn<bool>("hasVocSensor");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("Ausgewählt werden kann zwischen ");
        const QString manual = QStringLiteral("Manuell- (4 Luftstufen frei wählbar)");
        const QString automatic = QStringLiteral(", Automatik- (Sensorsteuerung der Luftstufe)");
        const QString tail = QStringLiteral(" und Zeitprogramm (Zeitsteuerung der Luftstufe).");
        // offModeUnavailable is a negative flag: false puts "Aus" into the text. Each row below
        // drops one part, which shows that the two flags act separately.
        QTest::newRow("all") << false << true << head + "Aus, " + manual + automatic + tail;
        QTest::newRow("no off") << true << true << head + manual + automatic + tail;
        QTest::newRow("no sensor") << false << false << head + "Aus, " + manual + tail;
    }

    void operationModeTooltip() {
        QFETCH(bool, offModeUnavailable);
        QFETCH(bool, hasVocSensor);
        QFETCH(QString, expected);
        UnitPtr u = unit(1, "a");
        u->offModeUnavailable = offModeUnavailable;
        u->hasVocSensor = hasVocSensor;
        Fixture f({u});
        // The text describes the current unit. It can be set only because the fixture has already
        // put this unit into the user's list.
        f.core().setCurrentVentilationUnit(u);
        QCOMPARE(f.units().getOperationModeTooltipText(), expected);
    }

    void documentLinks_data() {
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<QString>("filterChange");
        QTest::addColumn<QString>("dataSheet");
        QTest::newRow("Vel50") << "Vel50"
                               << "http://docs.test.example/Vel50/Vel50_Filterwechsel.pdf"
                               << "http://docs.test.example/Vel50Zubehoer/FilterVel50.pdf";
        // The slash in the name does not appear in the path, where it would start another folder.
        QTest::newRow("Vel80/90") << "Vel80/90"
                                  << "http://docs.test.example/Vel8090/Vel8090_Filterwechsel.pdf"
                                  << "https://docs.test.example/Vel8090Zubehoer/FilterVel8090.pdf";
        QTest::newRow("Vel-30") << "Vel-30"
                                << "http://docs.test.example/Vel30/Vel30_Filterwechsel.pdf"
                                << "https://docs.test.example/Vel30Zubehoer/Filter%20Vel30.pdf";
        // A name that is not known gives two empty links.
        QTest::newRow("unknown") << "UNA30" << QString() << QString();
    }

    void documentLinks() {
        QFETCH(QString, unitName);
        QFETCH(QString, filterChange);
        QFETCH(QString, dataSheet);
        UnitPtr u = unit(1, "a");
        // Only the name text changes between the rows; product and guid stay the same, so the name
        // alone selects the links.
        u->unitName = textVariable(unitName);
        Fixture f({u});
        f.core().setCurrentVentilationUnit(u);
        QCOMPARE(f.units().getLinkChangeFilterWebsite(), filterChange);
        QCOMPARE(f.units().getLinkDataSheetWebsite(), dataSheet);
    }

    // The list model publishes the displayed list: a new list resets it, a change of the
    // same list updates its rows, and the roles show what a card shows.
    void homeListModelFollowsTheDisplayedList() {
        // Keller is offline and also of another product and feature word, which matters for the
        // selection roles below.
        UnitPtr offline = unit(3, "Keller", 14677, 13);
        offline->isOnline = false;
        Fixture f({unit(1, "Bad"), unit(2, "Anbau"), offline});
        HomeListModel &model = *f.units().homeList();
        // The tester listens to the model from here on and reports broken signals or indexes as
        // test failures, so it has to exist before the first change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto column = [&](int role) {
            QVariantList values;
            for (int row = 0; row < model.rowCount(); ++row)
                values << model.data(model.index(row), role);
            return values;
        };
        QCOMPARE(column(HomeListModel::NameRole), (QVariantList{"Bad", "Anbau", "Keller"}));

        // The spies are created after the model was first filled, so they count only what the test
        // does.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy updates(&model, &QAbstractItemModel::dataChanged);
        // Bad and Anbau contain an "a", Keller does not. The list is exchanged for another one,
        // which takes a single reset.
        f.units().filterList(QStringLiteral("a"));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        // It is the first sort of this fixture, hence Z to A, and it works on the two hits.
        f.units().sortVentilationUnitsAlphabetic(); // Z to A
        QCOMPARE(column(HomeListModel::NameRole), (QVariantList{"Bad", "Anbau"}));
        f.units().filterList(QString());
        QCOMPARE(model.rowCount(), 3);

        // Selecting a Vel50 changes rows in place: the Vel30 no longer matches.
        const qsizetype resetsBefore = resets.size();
        // The guid, product and word of "Bad"; Anbau matches them, Keller does not.
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        QCOMPARE(resets.size(), resetsBefore);
        QVERIFY(!updates.isEmpty());
        QCOMPARE(column(HomeListModel::IsSelectedRole), (QVariantList{true, false, false}));
        QCOMPARE(column(HomeListModel::MatchesSelectionRole), (QVariantList{true, true, false}));
        QCOMPARE(column(HomeListModel::IsSelectableRole), (QVariantList{true, true, false}));
        // Keller is offline too, but the message about the type comes first.
        QCOMPARE(
            model.data(model.index(2), HomeListModel::TooltipMessageRole).toString(),
            QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung (Bypass, VOC Sensor, ...) "
                           "gleichzeitig geändert werden."));
        QCOMPARE(model.data(model.index(0), HomeListModel::RemainingTermFilterTextRole).toString(),
                 QString());
        QVERIFY(model.roleNames().values().contains("imagePath"));

        // A reloaded unit (a new object with the same guid) updates its row in place: the
        // list keeps its rows, and with them its scroll position. Its level came as a real.
        const UnitPtr reloaded = unit(2, "Anbau neu");
        // A real 1.0 has to give the same text as the whole number 1.
        reloaded->ventilationLevel = Variable(1.0, Parameter{});
        const qsizetype resetsBeforeReload = resets.size();
        // The new object takes the place of the old one with guid 2, and the notification lets the
        // model follow. Without a reset the views keep their position.
        f.core().replaceUnit(reloaded);
        f.core().notifyListeners();
        QCOMPARE(resets.size(), resetsBeforeReload);
        QCOMPARE(column(HomeListModel::NameRole), (QVariantList{"Bad", "Anbau neu", "Keller"}));
        QCOMPARE(model.data(model.index(1), HomeListModel::VentilationLevelTextRole).toString(),
                 QStringLiteral("Grundlüftung"));
        // The model has to return the new object itself; values copied into the old one would fail
        // here.
        QCOMPARE(model.unitAt(1), reloaded);
    }

    // The current unit and the displayed list only ever point into the user's list.
    void currentUnitComesFromTheUserList() {
        UnitPtr bad = unit(1, "Bad");
        Fixture f({bad, unit(2, "Anbau")});
        QVERIFY(f.core().setCurrentVentilationUnit(bad));

        UnitPtr stranger = unit(7, "Fremd");
        // Guid 7 is not in the user's list. The call returns false and leaves the current unit as
        // it was.
        QVERIFY(!f.core().setCurrentVentilationUnit(stranger));
        QCOMPARE(f.core().currentVentilationUnit(), bad);

        // A reloaded object of a listed unit replaces it everywhere as a whole.
        f.units().filterList(QStringLiteral("bad"));
        // The search above made the displayed list a separate one, so the new object must be put
        // into three places: the user's list, the hits and the current unit.
        UnitPtr reloaded = unit(1, "Bad neu");
        QVERIFY(f.core().setCurrentVentilationUnit(reloaded));
        QCOMPARE(f.core().units().first(), reloaded);
        QCOMPARE(f.core().displayedVentilationUnits().first(), reloaded);
        QCOMPARE(f.core().currentVentilationUnit(), reloaded);
    }

    // A sign-in or sign-out starts over: new session, no current unit, no selection.
    void sessionChangeStartsOver() {
        Fixture f({unit(1, "Bad"), unit(2, "Anbau")});
        // These steps give the session something to lose: a selection, a search text, an error
        // filter and a current unit. Otherwise the checks after the sign-out would pass without
        // proving anything.
        f.units().onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.units().filterList(QStringLiteral("bad"));
        f.units().filterVentilationUnitsErrorState();
        QVERIFY(f.core().setCurrentVentilationUnit(f.core().units().first()));
        // Read before the sign-out, because only the change of the number matters and not its
        // value.
        const quint64 session = f.core().session();

        f.core().signOut();
        QVERIFY(f.core().session() != session);
        QVERIFY(!f.core().currentUser());
        QVERIFY(!f.core().currentVentilationUnit());
        QVERIFY(f.core().displayedVentilationUnits().isEmpty());
        QVERIFY(f.units().unitsForModification().isEmpty());
        QCOMPARE(f.units().selectedProductId(), 0);
        QVERIFY(f.units().searchText().isEmpty());
        QVERIFY(!f.units().errorFilterActive());
        // The list model has to be emptied as well, or cards of the last user would stay on the
        // page.
        QCOMPARE(f.units().homeList()->rowCount(), 0);
        // Without a user, asking for the token throws and does not return an empty one.
        QVERIFY_THROWS_EXCEPTION(CustomException, f.core().accessToken());
    }

    void loadingStatusNotifiesOnce() {
        Fixture f;
        QSignalSpy changed(&f.core(), &StateCore::changed);
        // The sign-in of the fixture may already have raised the counter, so the test compares the
        // difference.
        const int before = f.core().revision();
        f.core().setStatusIsLoading(QStringLiteral("Geräte werden neu geladen..."));
        QVERIFY(f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QStringLiteral("Geräte werden neu geladen..."));
        f.core().setStatusIsReady();
        QVERIFY(!f.core().isLoading());
        QVERIFY(f.core().loadingText().isEmpty());
        // One signal for each of the two calls, although each changes both the flag and the text.
        // The revision rises in step with the signals.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(f.core().revision(), before + 2);
    }
};

QTEST_GUILESS_MAIN(TestHomeList)
#include "tst_home_list.moc"

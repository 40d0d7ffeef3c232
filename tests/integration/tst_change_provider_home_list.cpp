// The home list operations, texts and links of the state object, on units built here.

#include "change_notifier/change_provider.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using UnitPtr = ChangeProvider::UnitPtr;

// Every text made here carries Parameter{1, 0} and every integer Parameter{2, 0}; the tests below
// compare values only, so the units can share these pairs.
Variable textVariable(const QString &text) { return Variable(text, Parameter{1, 0}); }
Variable intVariable(qint64 value) { return Variable(value, Parameter{2, 0}); }

// Builds a supported unit with no filter message. Only product 14677 gives a Vel30 unit, every
// other id a Vel50. isOnline and deviceError keep the defaults of makeVentilationUnit; the tests
// count on these meaning online and without error, and set the fields themselves where they need
// something else.
UnitPtr unit(qint64 guid, const QString &name, int productId = 14675, qint64 featureWord = 141)
{
    UnitPtr u = makeVentilationUnit(productId == 14677 ? VentilationUnitKind::Vel30 : VentilationUnitKind::Vel50);
    u->guid = guid;
    u->productId = productId;
    u->nameLueftung = textVariable(name);
    u->featureWord = intVariable(featureWord);
    u->filterMessage = intVariable(0);
    u->isSupported = true;
    return u;
}

// A state object with a user whose list is the given units. The order of the members matters:
// dialogs refers to navigator, and state is handed pointers to both, so it is declared last and
// destroyed first.
struct Fixture {
    Navigator navigator;
    VelShowDialog dialogs{navigator};
    std::unique_ptr<ChangeProvider> state;

    explicit Fixture(const ChangeProvider::UnitList &units = {})
    {
        ChangeProviderServices services;
        services.http = std::make_shared<NetworkHttpClient>();
        services.settings.documentHost = QStringLiteral("docs.test.example");
        services.navigator = &navigator;
        services.dialogs = &dialogs;
        services.customerId = [] { return 10; };
        state = std::make_unique<ChangeProvider>(services);
        // The user is put in place directly, without a login or a load, so the list holds exactly
        // the units of the test in their given order.
        state->currentUser = User{};
        state->currentUser->ventilationUnits = units;
        // The two calls must stay a pair. They leave the error filter off, which
        // errorFilterTogglesBackToTheUserList needs for its first call to switch it on, and they
        // make the displayed list the one that sortAlternatesDirection expects to sort in place.
        state->filterVentilationUnitsErrorState(); // on: a list of its own
        state->filterVentilationUnitsErrorState(); // off: the user's list itself
    }

    // Names in display order. Each unit needs its nameLueftung set, as unit() does, because it is
    // dereferenced without a check.
    QStringList displayed() const
    {
        QStringList names;
        for (const UnitPtr &u : state->displayedVentilationUnits())
            names << u->nameLueftung->toText();
        return names;
    }
};

} // namespace

class TestChangeProviderHomeList : public QObject {
    Q_OBJECT

private slots:
    // The first sort after construction is descending, the next one ascending.
    void sortAlternatesDirection()
    {
        Fixture f({unit(1, "b"), unit(2, "A"), unit(3, "c")});
        // The spy is attached after the fixture is built, so signals from the filter calls in its
        // constructor are not counted and the two sorts give exactly 2.
        QSignalSpy changed(f.state.get(), &ChangeProvider::changed);
        f.state->sortVentilationUnitsAlphabetic();
        QCOMPARE(f.displayed(), (QStringList{"c", "b", "A"}));
        f.state->sortVentilationUnitsAlphabetic();
        QCOMPARE(f.displayed(), (QStringList{"A", "b", "c"}));
        QCOMPARE(changed.size(), 2);
        // Sorting the displayed list sorts the user's list: they are the same list.
        QCOMPARE(f.state->currentUser->ventilationUnits.first()->nameLueftung->toText(), QStringLiteral("A"));
    }

    // Each search starts from the user's full list, not from the previous result: "KÜ" finds
    // "Küche" although the search before it had left only the two bathrooms. Case folding has to
    // cover umlauts too.
    void searchIsCaseInsensitiveInUserOrder()
    {
        Fixture f({unit(1, "Küche"), unit(2, "Bad oben"), unit(3, "BAD unten")});
        f.state->filterList(QStringLiteral("bad"));
        QCOMPARE(f.displayed(), (QStringList{"Bad oben", "BAD unten"}));
        QVERIFY(!f.state->displaysUserList());
        f.state->filterList(QStringLiteral("KÜ"));
        QCOMPARE(f.displayed(), QStringList{"Küche"});
        // An empty text lifts the search and brings all three units back.
        f.state->filterList(QString());
        QCOMPARE(f.displayed().size(), 3);
    }

    void errorFilterTogglesBackToTheUserList()
    {
        // Three units with one reason each to be listed: a device error, being offline, a filter
        // message of 1. "Gut" has none of them and stands between the others, so the check also
        // shows that the user's order is kept.
        UnitPtr broken = unit(1, "Fehler");
        broken->deviceError = DeviceError{258, QStringLiteral("1.2"), QStringLiteral("x")};
        UnitPtr offline = unit(2, "Offline");
        offline->isOnline = false;
        UnitPtr filter = unit(3, "Filter");
        filter->filterMessage = intVariable(1);
        Fixture f({broken, unit(4, "Gut"), offline, filter});

        f.state->filterVentilationUnitsErrorState();
        QVERIFY(f.state->errorFilterActive);
        QCOMPARE(f.displayed(), (QStringList{"Fehler", "Offline", "Filter"}));
        f.state->filterVentilationUnitsErrorState();
        QVERIFY(!f.state->errorFilterActive);
        QVERIFY(f.state->displaysUserList());
        // Compares addresses: a copy with equal contents would not do, since sorting has to reach
        // the user's own list.
        QCOMPARE(&f.state->displayedVentilationUnits(), &f.state->currentUser->ventilationUnits);
    }

    // A long press on a unit adds its guid, a second one takes it out again: {1}, {1, 2}, {2}, {}.
    // The product id and feature word stay while one unit is left and go back to 0 with the last,
    // which is the "nothing selected" state of the tooltip rows.
    void multiSelection()
    {
        Fixture f({unit(1, "a"), unit(2, "b")});
        f.state->onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        f.state->onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        QCOMPARE(f.state->unitsForModification, (QList<qint64>{1, 2}));
        f.state->onPressLongVentilationUnitsIndexForModification(1, 14675, 141);
        QCOMPARE(f.state->unitsForModification, QList<qint64>{2});
        QCOMPARE(f.state->selectedProductId, 14675);
        f.state->onPressLongVentilationUnitsIndexForModification(2, 14675, 141);
        QVERIFY(f.state->unitsForModification.isEmpty());
        QCOMPARE(f.state->selectedProductId, 0);
        QCOMPARE(f.state->selectedFeatureWord, qint64(0));
    }

    void tooltip_data()
    {
        QTest::addColumn<int>("selectedProduct");
        QTest::addColumn<qint64>("selectedWord");
        QTest::addColumn<qint64>("guid");
        QTest::addColumn<QString>("expected");
        const QString offline = QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.");
        const QString otherType = QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung (Bypass, VOC "
                                                 "Sensor, ...) gleichzeitig geändert werden.");
        QTest::newRow("nothing selected, online") << 0 << qint64(0) << qint64(1) << QString();
        QTest::newRow("nothing selected, offline") << 0 << qint64(0) << qint64(3) << offline;
        QTest::newRow("same type") << 14675 << qint64(141) << qint64(1) << QString();
        QTest::newRow("same type, offline") << 14675 << qint64(141) << qint64(3) << offline;
        // Unit 1 has product 14675 and feature word 141. This row differs from it only in the
        // word, the next only in the product, so either difference alone is enough for the text.
        QTest::newRow("other equipment") << 14675 << qint64(13) << qint64(1) << otherType;
        QTest::newRow("other product") << 14677 << qint64(141) << qint64(1) << otherType;
        // A guid that is not in the list gives an empty text instead of an error.
        QTest::newRow("not displayed") << 0 << qint64(0) << qint64(99) << QString();
    }

    void tooltip()
    {
        QFETCH(int, selectedProduct);
        QFETCH(qint64, selectedWord);
        QFETCH(qint64, guid);
        QFETCH(QString, expected);
        UnitPtr off = unit(3, "aus");
        off->isOnline = false;
        Fixture f({unit(1, "a"), unit(2, "b", 14677), off});
        // The selected type is set directly rather than by long presses, so each row can combine
        // it freely with the unit asked about.
        f.state->selectedProductId = selectedProduct;
        f.state->selectedFeatureWord = selectedWord;
        QCOMPARE(f.state->getTooltipMessageText(guid), expected);
    }

    void operationModeTooltip_data()
    {
        QTest::addColumn<bool>("offModeUnavailable");
        QTest::addColumn<bool>("hasVocSensor");
        QTest::addColumn<QString>("expected");
        // The sentence is put together from parts. "Aus, " brings its comma behind it and the
        // automatic part brings its own in front, so either can drop out and the punctuation still
        // fits. The flag for the off mode is negated: true removes "Aus".
        const QString head = QStringLiteral("Ausgewählt werden kann zwischen ");
        const QString manual = QStringLiteral("Manuell- (4 Luftstufen frei wählbar)");
        const QString automatic = QStringLiteral(", Automatik- (Sensorsteuerung der Luftstufe)");
        const QString tail = QStringLiteral(" und Zeitprogramm (Zeitsteuerung der Luftstufe).");
        QTest::newRow("all") << false << true << head + "Aus, " + manual + automatic + tail;
        QTest::newRow("no off") << true << true << head + manual + automatic + tail;
        QTest::newRow("no sensor") << false << false << head + "Aus, " + manual + tail;
    }

    void operationModeTooltip()
    {
        QFETCH(bool, offModeUnavailable);
        QFETCH(bool, hasVocSensor);
        QFETCH(QString, expected);
        UnitPtr u = unit(1, "a");
        u->offModeUnavailable = offModeUnavailable;
        u->hasVocSensor = hasVocSensor;
        Fixture f({u});
        f.state->setCurrentVentilationUnit(u);
        QCOMPARE(f.state->getOperationModeTooltipText(), expected);
    }

    // The slash and the hyphen of the unit name are dropped in the paths: "Vel80/90" becomes
    // Vel8090, "Vel-30" becomes Vel30. The data sheet links differ in scheme and file name from
    // unit to unit, so they are written out in full. An unknown name gives two empty links.
    void documentLinks_data()
    {
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<QString>("filterChange");
        QTest::addColumn<QString>("dataSheet");
        QTest::newRow("Vel50") << "Vel50" << "http://docs.test.example/Vel50/Vel50_Filterwechsel.pdf"
                               << "http://docs.test.example/Vel50Zubehoer/FilterVel50.pdf";
        QTest::newRow("Vel80/90") << "Vel80/90" << "http://docs.test.example/Vel8090/Vel8090_Filterwechsel.pdf"
                                  << "https://docs.test.example/Vel8090Zubehoer/FilterVel8090.pdf";
        QTest::newRow("Vel-30") << "Vel-30" << "http://docs.test.example/Vel30/Vel30_Filterwechsel.pdf"
                                << "https://docs.test.example/Vel30Zubehoer/Filter%20Vel30.pdf";
        QTest::newRow("unknown") << "UNA30" << QString() << QString();
    }

    void documentLinks()
    {
        QFETCH(QString, unitName);
        QFETCH(QString, filterChange);
        QFETCH(QString, dataSheet);
        UnitPtr u = unit(1, "a");
        // All rows keep the default product 14675, so the links can differ only through unitName.
        // The host in them is the documentHost set in the fixture.
        u->unitName = textVariable(unitName);
        Fixture f({u});
        f.state->setCurrentVentilationUnit(u);
        QCOMPARE(f.state->getLinkChangeFilterWebsite(), filterChange);
        QCOMPARE(f.state->getLinkDataSheetWebsite(), dataSheet);
    }

    // Setting the loading text and setting ready each raise one changed signal and one revision,
    // and ready also clears the text.
    void loadingStatusNotifiesOnce()
    {
        Fixture f;
        QSignalSpy changed(f.state.get(), &ChangeProvider::changed);
        // Taken as a starting point because the fixture's constructor has already worked on the
        // state; only the difference of 2 is checked.
        const int before = f.state->revision();
        f.state->setStatusIsLoading(QStringLiteral("Geräte werden neu geladen..."));
        QVERIFY(f.state->isLoading());
        QCOMPARE(f.state->loadingText(), QStringLiteral("Geräte werden neu geladen..."));
        f.state->setStatusIsReady();
        QVERIFY(!f.state->isLoading());
        QVERIFY(f.state->loadingText().isEmpty());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(f.state->revision(), before + 2);
    }
};

QTEST_GUILESS_MAIN(TestChangeProviderHomeList)
#include "tst_change_provider_home_list.moc"

/*
 * Compares the selection lists with German tables written out here. Lists are flattened into pairs
 * of value and label first, because the entries themselves compare by label alone. The German
 * texts must be loaded before any list is compared, which initTestCase() does. The lists offered
 * for a unit may lack entries that its equipment rules out, while the display lists keep them, so
 * that a value stored earlier still finds its label.
 */
#include "generated/intl/l10n.h"
#include "lists/selection_lists.h"
#include "lists/ventilation_unit_types_list.h"

#include <QSet>
#include <QtTest>

#include <unordered_set>

namespace {

using Entries = QList<QPair<int, QString>>;

// Works for any entry type with a value and a label. Comparing the pairs catches a wrong value,
// which the label-only equality of SelectionList would let pass. The order is kept, so the
// expected tables fix that as well.
template <class Entry> Entries pairs(const QList<Entry> &entries) {
    Entries result;
    for (const Entry &entry : entries)
        result.append({entry.value, entry.label});
    return result;
}

UnitEquipment equipment(bool offModeUnavailable, bool hasVocSensor) {
    UnitEquipment unit;
    unit.offModeUnavailable = offModeUnavailable;
    unit.hasVocSensor = hasVocSensor;
    return unit;
}

// In this table and the next the value equals the position. That is why mid(1) in the rows below
// drops exactly value 0, "Aus".
const Entries kOperationModes{{0, "Aus"}, {1, "Manuell"}, {2, "Automatik"}, {3, "Zeitprogramm"}};
const Entries kVentilationLevels{
    {0, "Aus"}, {1, "Grundlüftung"}, {2, "Lüftungsstufe 1"}, {3, "Lüftungsstufe 2"}, {4, "Lüftungsstufe 3"}};

} // namespace

// The pickers' choices, and how a stored value finds its label.
class TstSelectionLists : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of the _data functions too. fixedLists_data() relies on that,
    // since it reads the labels while it fills its rows.
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }
    void equipmentDependentLists_data();
    void equipmentDependentLists();
    void storedValuesKeepTheirLabels_data();
    void storedValuesKeepTheirLabels();
    void storedVariablesGetTheirLabels_data();
    void storedVariablesGetTheirLabels();
    void fixedLists_data();
    void fixedLists();
    void airLevelShift_data();
    void airLevelShift();
    void ventilationUnitTypes_data();
    void ventilationUnitTypes();
    void entriesAreEqualByLabel();
};

// The four rows are the four combinations of two independent flags. A missing off mode removes
// value 0 from all three lists; a missing VOC sensor removes "Automatik", which is value 2 among
// the operation modes and value 5 among the time switch options.
void TstSelectionLists::equipmentDependentLists_data() {
    QTest::addColumn<bool>("offModeUnavailable");
    QTest::addColumn<bool>("hasVocSensor");
    QTest::addColumn<Entries>("operationModes");
    QTest::addColumn<Entries>("ventilationLevels");
    QTest::addColumn<Entries>("timeSwitchOptions");

    QTest::newRow("full equipment") << false << true << kOperationModes << kVentilationLevels
                                    << kVentilationLevels + Entries{{5, "Automatik"}};
    // The remaining entries keep their values: "Manuell" is still 1 although it is now first. A
    // picker must therefore not take the position for the value.
    QTest::newRow("off mode unavailable")
        << true << true << Entries{{1, "Manuell"}, {2, "Automatik"}, {3, "Zeitprogramm"}}
        << kVentilationLevels.mid(1) << kVentilationLevels.mid(1) + Entries{{5, "Automatik"}};
    QTest::newRow("no VOC sensor") << false << false
                                   << Entries{{0, "Aus"}, {1, "Manuell"}, {3, "Zeitprogramm"}}
                                   << kVentilationLevels << kVentilationLevels;
    QTest::newRow("neither") << true << false << Entries{{1, "Manuell"}, {3, "Zeitprogramm"}}
                             << kVentilationLevels.mid(1) << kVentilationLevels.mid(1);
}

void TstSelectionLists::equipmentDependentLists() {
    QFETCH(bool, offModeUnavailable);
    QFETCH(bool, hasVocSensor);
    QFETCH(Entries, operationModes);
    QFETCH(Entries, ventilationLevels);
    QFETCH(Entries, timeSwitchOptions);

    const UnitEquipment unit = equipment(offModeUnavailable, hasVocSensor);
    QCOMPARE(pairs(OperationModeList::list(unit)), operationModes);
    QCOMPARE(pairs(VentilationLevelList::list(unit)), ventilationLevels);
    QCOMPARE(pairs(TimeSwitchOptionsList::list(unit)), timeSwitchOptions);

    // The display lists never depend on the unit.
    QCOMPARE(pairs(OperationModeList::displayList()), kOperationModes);
    QCOMPARE(pairs(VentilationLevelList::displayList()), kVentilationLevels);
    QCOMPARE(pairs(TimeSwitchOptionsList::displayList()), (kVentilationLevels + Entries{{5, "Automatik"}}));
}

// Each lookup uses a display list. The rows test values at the ends of a list and just beyond
// them: ventilation level 4 has a label and 5 has none, while 5 is "Automatik" for the time
// switch.
void TstSelectionLists::storedValuesKeepTheirLabels_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("value");
    // The optional keeps "no label found" apart from a label that is an empty text.
    QTest::addColumn<std::optional<QString>>("label");

    // Values a picker may no longer offer for the unit are still labelled.
    QTest::newRow("operation mode 0") << "operationMode" << 0 << std::optional<QString>(u"Aus"_qs);
    QTest::newRow("operation mode 2") << "operationMode" << 2 << std::optional<QString>(u"Automatik"_qs);
    QTest::newRow("operation mode 4") << "operationMode" << 4 << std::optional<QString>();
    QTest::newRow("ventilation level 0") << "ventilationLevel" << 0 << std::optional<QString>(u"Aus"_qs);
    QTest::newRow("ventilation level 4")
        << "ventilationLevel" << 4 << std::optional<QString>(u"Lüftungsstufe 3"_qs);
    QTest::newRow("ventilation level 5") << "ventilationLevel" << 5 << std::optional<QString>();
    QTest::newRow("time switch 5") << "timeSwitch" << 5 << std::optional<QString>(u"Automatik"_qs);
    QTest::newRow("time switch -1") << "timeSwitch" << -1 << std::optional<QString>();
    QTest::newRow("bypass 1") << "activeInactive" << 1 << std::optional<QString>(u"Aktiv"_qs);
    QTest::newRow("flap 1") << "dayNight" << 1 << std::optional<QString>(u"Nachtbetrieb"_qs);
    QTest::newRow("shift -1") << "airLevelShift" << -1 << std::optional<QString>(u"-3%"_qs);
    QTest::newRow("shift 0") << "airLevelShift" << 0 << std::optional<QString>(u"+0%"_qs);
    QTest::newRow("shift 8") << "airLevelShift" << 8 << std::optional<QString>();
}

// The lists are separate classes and cannot be stored in a data row, so the row carries a name
// that is matched here. A name without a branch fails the row and does not pass as "no label".
void TstSelectionLists::storedValuesKeepTheirLabels() {
    QFETCH(QString, list);
    QFETCH(int, value);
    QFETCH(std::optional<QString>, label);

    std::optional<QString> found;
    if (list == QLatin1String("operationMode"))
        found = labelForValue(OperationModeList::displayList(), value);
    else if (list == QLatin1String("ventilationLevel"))
        found = labelForValue(VentilationLevelList::displayList(), value);
    else if (list == QLatin1String("timeSwitch"))
        found = labelForValue(TimeSwitchOptionsList::displayList(), value);
    else if (list == QLatin1String("activeInactive"))
        found = labelForValue(ActiveInactiveList::displayList(), value);
    else if (list == QLatin1String("dayNight"))
        found = labelForValue(DayNightOperationList::displayList(), value);
    else if (list == QLatin1String("airLevelShift"))
        found = labelForValue(AirLevelShiftList::displayList(), value);
    else
        QFAIL("unknown list");
    QCOMPARE(found, label);
}

// What a card or a page shows for a stored operation mode: a whole number, also as a
// real; nothing for a value that is not whole, not a number or beyond any label.
void TstSelectionLists::storedVariablesGetTheirLabels_data() {
    QTest::addColumn<std::optional<Variable>>("stored");
    QTest::addColumn<QString>("label");
    // Wraps a raw value with a default Parameter, so the rows differ only in the value and its
    // type.
    const auto stored = [](Variable::Value value) {
        return std::optional<Variable>(Variable(value, Parameter{}));
    };
    QTest::newRow("integer") << stored(qint64(3)) << "Zeitprogramm";
    QTest::newRow("real whole") << stored(3.0) << "Zeitprogramm";
    // Cutting 3.5 down to 3 would show "Zeitprogramm" for a value that was never stored.
    QTest::newRow("real not whole") << stored(3.5) << "";
    QTest::newRow("text") << stored(QStringLiteral("3")) << "";
    // 4294967299 is 2^32 + 3. Narrowed to 32 bits it becomes 3 and would find "Zeitprogramm", so
    // the range has to be checked before the conversion.
    QTest::newRow("beyond int, low bits 3") << stored(qint64(4294967299LL)) << "";
    QTest::newRow("absent") << std::optional<Variable>() << "";
}

void TstSelectionLists::storedVariablesGetTheirLabels() {
    QFETCH(std::optional<Variable>, stored);
    QFETCH(QString, label);
    // The result is a plain string, empty when there is nothing to show, unlike the optional that
    // labelForValue() gives.
    QCOMPARE(labelForVariable(OperationModeList::displayList(), stored), label);
}

void TstSelectionLists::fixedLists_data() {
    QTest::addColumn<Entries>("actual");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("DayNightOperationList")
        << pairs(DayNightOperationList::list()) << Entries{{0, "Tagbetrieb"}, {1, "Nachtbetrieb"}};
    // Counts from 1, so here the value is not the position in the list.
    QTest::newRow("SensorSensitivityList")
        << pairs(SensorSensitivityList::list()) << Entries{{1, "Gering"}, {2, "Mittel"}, {3, "Hoch"}};
    QTest::newRow("ActiveInactiveList")
        << pairs(ActiveInactiveList::list()) << Entries{{0, "Inaktiv"}, {1, "Aktiv"}};
    QTest::newRow("LueftungPauseList")
        << pairs(LueftungPauseList::list())
        << Entries{{0, "Inaktiv"}, {1, "1 Stunde"}, {2, "2 Stunden"}, {3, "3 Stunden"}, {4, "4 Stunden"}};
    // The labels count from 1 but the values from 0: value 0 is "Schaltpunkt 1" and value 5 is
    // "Schaltpunkt 6".
    QTest::newRow("SwitchPointList") << pairs(SwitchPointList::list())
                                     << Entries{{0, "Schaltpunkt 1"}, {1, "Schaltpunkt 2"},
                                                {2, "Schaltpunkt 3"}, {3, "Schaltpunkt 4"},
                                                {4, "Schaltpunkt 5"}, {5, "Schaltpunkt 6"}};
    // Sunday is 0 and comes first. QDate::dayOfWeek() counts differently, with Monday as 1 and
    // Sunday as 7, so its result does not fit these values directly.
    QTest::newRow("WeekdayList") << pairs(WeekdayList::list())
                                 << Entries{{0, "Sonntag"},  {1, "Montag"},     {2, "Dienstag"},
                                            {3, "Mittwoch"}, {4, "Donnerstag"}, {5, "Freitag"},
                                            {6, "Samstag"}};
    // Display lists of the fixed lists hold the same entries.
    QTest::newRow("SensorSensitivityList display")
        << pairs(SensorSensitivityList::displayList()) << pairs(SensorSensitivityList::list());
    QTest::newRow("LueftungPauseList display")
        << pairs(LueftungPauseList::displayList()) << pairs(LueftungPauseList::list());
}

void TstSelectionLists::fixedLists() {
    QFETCH(Entries, actual);
    QFETCH(Entries, expected);
    QCOMPARE(actual, expected);
}

// The position is the value plus 7 and the label is three times the value in percent: value -1
// sits at index 6 and reads "-3%". Zero carries a plus sign.
void TstSelectionLists::airLevelShift_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");

    QTest::newRow("first") << 0 << -7 << "-21%";
    QTest::newRow("-1") << 6 << -1 << "-3%";
    QTest::newRow("0") << 7 << 0 << "+0%";
    QTest::newRow("1") << 8 << 1 << "+3%";
    QTest::newRow("last") << 14 << 7 << "+21%";
}

void TstSelectionLists::airLevelShift() {
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(QString, label);

    const auto list = AirLevelShiftList::list();
    // Checked before the list is indexed, because at(14) in the last row needs all 15 entries.
    QCOMPARE(list.size(), 15);
    QCOMPARE(list.at(index).value, value);
    QCOMPARE(list.at(index).label, label);
    // Each value is one more than its predecessor. With -7 in front and 15 entries, the values run
    // from -7 to 7 without a gap or a duplicate.
    for (qsizetype i = 1; i < list.size(); ++i)
        QCOMPARE(list.at(i).value, list.at(i - 1).value + 1);
}

// The product id narrows the choice. No id and the control panel's id both leave all six types
// open, while one that fits no group gives an empty list.
void TstSelectionLists::ventilationUnitTypes_data() {
    QTest::addColumn<std::optional<int>>("productId");
    QTest::addColumn<Entries>("expected");

    const Entries vel50Family{{1, "Vel50"}, {2, "Vel50QZ"}, {3, "Vel50T"}, {4, "Vel80/90"}, {5, "Vel20"}};
    const Entries all = Entries{{0, "Vel-30"}} + vel50Family;
    QTest::newRow("Vel50 unit") << std::optional<int>(14675) << vel50Family;
    QTest::newRow("Vel30 unit") << std::optional<int>(14677) << Entries{{0, "Vel-30"}};
    QTest::newRow("control panel") << std::optional<int>(14676) << all;
    QTest::newRow("no unit selected") << std::optional<int>() << all;
    QTest::newRow("Vel20 id") << std::optional<int>(14682) << Entries{};
    // An id of 0 is a real but unknown id and yields nothing; only the empty optional means that
    // no unit is selected.
    QTest::newRow("unknown id") << std::optional<int>(0) << Entries{};
}

void TstSelectionLists::ventilationUnitTypes() {
    QFETCH(std::optional<int>, productId);
    QFETCH(Entries, expected);
    QCOMPARE(pairs(VentilationUnitTypesList::list(productId)), expected);
}

// Equality looks at the label alone: a and b are equal with the values 0 and 7, while a and c
// differ although both hold 0.
void TstSelectionLists::entriesAreEqualByLabel() {
    const SelectionList a(QStringLiteral("Aus"), 0);
    const SelectionList b(QStringLiteral("Aus"), 7);
    const SelectionList c(QStringLiteral("Ein"), 0);
    QVERIFY(a == b);
    QVERIFY(!(a == c));
    // Equal entries must hash alike, otherwise a hash set could keep both of them.
    QCOMPARE(qHash(a), qHash(b));

    // Sets keep one entry per label, whatever the value.
    const QSet<SelectionList> set{a, b, c};
    // Three entries go in and two labels remain, "Aus" and "Ein".
    QCOMPARE(set.size(), 2);
    // This set hashes through std::hash, while QSet uses qHash(), so both have to agree with the
    // equality.
    const std::unordered_set<SelectionList> stdSet{a, b, c};
    QCOMPARE(stdSet.size(), std::size_t(2));

    // "Inaktiv" is a label of two different lists: equal across lists too.
    QVERIFY(SelectionList(ActiveInactiveList::list().at(0)) ==
            SelectionList(LueftungPauseList::list().at(0)));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstSelectionLists)
#include "tst_selection_lists.moc"

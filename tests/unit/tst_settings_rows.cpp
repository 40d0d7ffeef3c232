// The settings page's rows without a window: which rows a user sees for a unit (user
// mode, equipment, type, operation mode, multi-selection), what they show, the rules of
// the pickers, the texts around the rows, and the texts of the time switch pages.

#include "page_rules/settings_rows.h"
#include "page_rules/time_switch_texts.h"

#include "generated/intl/l10n.h"
#include "model/unit_types.h"

#include <QTest>

using namespace settings_page;

namespace {

// Equipment flags of a test unit.
constexpr int Voc = 1;
// The flags are powers of two, so a table row can join them with | into one int and unitOf can
// take them apart with &: Voc | RoomSensor is 1 + 4 = 5. A new flag needs the next free bit, 64,
// or it would switch on the equipment of another one.
constexpr int Humidity = 2;
constexpr int RoomSensor = 4;
constexpr int Bypass = 8;
constexpr int Damper = 16;
constexpr int NoOffMode = 32;

// integer and real differ in the C++ type they hand to Variable, so a test can store the same mode
// once as 3 and once as 3.0.
Variable integer(qint64 value, int paraId) {
    return Variable(value, Parameter{paraId, 0});
}
Variable real(double value, int paraId) {
    return Variable(value, Parameter{paraId, 0});
}

// Builds a supported, named unit with just the equipment named by the flags. Without an operation
// mode that field stays unset, a state operationModeKinds needs. The caller must hold the returned
// pointer while rows() works on the unit, because Input gets the bare unit.get().
std::shared_ptr<VentilationUnit> unitOf(VentilationUnitKind kind, std::optional<qint64> operationMode,
                                        int equipment) {
    auto unit = makeVentilationUnit(kind);
    unit->guid = 7;
    unit->isSupported = true;
    unit->nameLueftung = Variable(QStringLiteral("Bad"), Parameter{1, 0});
    if (operationMode)
        unit->operationMode = integer(*operationMode, 2);
    // Each mask leaves 0 or the flag's own value, and any nonzero value converts to true: 31 &
    // Damper is 16, so the unit has a damper, while 31 & NoOffMode is 0.
    unit->hasVocSensor = equipment & Voc;
    unit->hasHumiditySensor = equipment & Humidity;
    unit->hasRoomTemperatureSensor = equipment & RoomSensor;
    unit->hasBypass = equipment & Bypass;
    unit->hasAirDamper = equipment & Damper;
    unit->offModeUnavailable = equipment & NoOffMode;
    return unit;
}

// Reduces the rows to their ids in page order, so one comparison catches a missing, an extra and a
// misplaced row.
QStringList idsOf(const QList<Row> &rows) {
    QStringList ids;
    for (const Row &row : rows)
        ids << row.id;
    return ids;
}

// The row with that id; a failed check and an empty row when there is none.
Row rowWithId(const QList<Row> &rows, const QString &id) {
    for (const Row &row : rows) {
        if (row.id == id)
            return row;
    }
    // qFail records the failure but does not leave the calling test, so a row must still be
    // returned and the caller's later checks run against the empty one. File and line point here,
    // not at the caller, which is why the message names the id.
    QTest::qFail(qPrintable(QStringLiteral("no row ") + id), __FILE__, __LINE__);
    return Row{};
}

QStringList labelsOf(const QList<SelectionList> &choices) {
    QStringList labels;
    for (const SelectionList &choice : choices)
        labels << choice.label;
    return labels;
}

// The end of a standard user's page, from the filter divider to the removal. RemoveUnit must stay
// the last of the seven entries, because the multi-selection case cuts it off by position.
const QStringList standardTail{"divider.filter", "FilterLife",      "FilterChange", "divider.airLevels",
                               "ServiceContact", "divider.restart", "RemoveUnit"};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per table row.
class TestSettingsRows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. Many checks below compare with German
    // literals, so the German texts have to be loaded by then.
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    // Each case streams its values in the order of these columns and with exactly their types.
    // User mode 0 is the standard user and 1 the expert; operation mode 0 is off, 1 manual, 2
    // automatic and 3 the time program.
    void rowSets_data() {
        QTest::addColumn<int>("userMode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("operationMode");
        QTest::addColumn<int>("equipment");
        QTest::addColumn<bool>("multiSelection");
        QTest::addColumn<QStringList>("expected");

        // The kinds travel through the table as int and are cast back in rowSets, so the enum
        // itself needs no column type.
        const int vel50 = int(VentilationUnitKind::Vel50);
        const int vel30 = int(VentilationUnitKind::Vel30);
        const int vel20 = int(VentilationUnitKind::Vel20);
        const int velOra = int(VentilationUnitKind::VelOra);
        // 1 + 2 + 4 + 8 + 16 = 31. NoOffMode is left out: it restricts the choices of the mode
        // picker and is not a piece of equipment with rows of its own.
        const int everything = Voc | Humidity | RoomSensor | Bypass | Damper;
        // Rows every expert sees, in their places.
        const QStringList expertPause{"LueftungPause", "IsVentilationLevelLS3Active",
                                      "ContinuousVentilationLevelLS3"};
        // The expert's filter block equals the standard one, but the air level divider is followed
        // by the two shift rows instead of the contact.
        const QStringList expertFilterAndShifts{"divider.filter",    "FilterLife",       "FilterChange",
                                                "divider.airLevels", "AirLevelShiftLS1", "AirLevelShiftLS2"};
        const QStringList expertEnd{"divider.service", "ServiceContact", "divider.restart", "Restart"};
        // Kept apart from expertEnd so that the multi-selection case can leave out both the row
        // and its divider.
        const QStringList removal{"divider.remove", "RemoveUnit"};

        // A standard user sees name, mode, level (manual), sensitivity (VOC, modes 2 and 3),
        // target temperature (not on a Vel30), the filter rows, the contact and the removal.
        QTest::newRow("standard, Vel50 manual, full equipment")
            << 0 << vel50 << 1 << everything << false
            << (QStringList{"Name", "OperationMode", "VentilationLevel", "divider.temperature",
                            "RoomTemperature", "TargetRoomTemperature"}
                << standardTail);
        // Mode 2 swaps the level row for the sensitivity row. The room sensor alone keeps the
        // temperature divider, since this type has no target temperature.
        QTest::newRow("standard, Vel30 automatic with VOC and room sensor")
            << 0 << vel30 << 2 << (Voc | RoomSensor) << false
            << (QStringList{"Name", "OperationMode", "SensorSensitivity", "divider.temperature",
                            "RoomTemperature"}
                << standardTail);
        // With neither a room sensor nor a target temperature the temperature divider disappears
        // too, so no divider is left standing over an empty block. The humidity sensor adds
        // nothing for a standard user.
        QTest::newRow("standard, Vel30 time program without VOC")
            << 0 << vel30 << 3 << Humidity << false << (QStringList{"Name", "OperationMode"} << standardTail);
        // An expert in manual mode: no sensor rows and no program link, but the damper's.
        QTest::newRow("expert, Vel50 manual, full equipment")
            << 1 << vel50 << 1 << everything << false
            << (QStringList{"Name", "OperationMode", "VentilationLevel", "DamperTimeProgram"}
                << expertPause
                << QStringList{"divider.temperature", "RoomTemperature", "TargetRoomTemperature"}
                << expertFilterAndShifts
                << QStringList{"divider.bypass", "BypassSwitchingTemperature", "BypassState"} << expertEnd
                << removal);
        // Without a room sensor the block holds just the target temperature. VOC brings the
        // sensitivity and three limits, LS1 to LS3, humidity only two, LS2 and LS3; with no bypass
        // and no damper their rows are missing.
        QTest::newRow("expert, VelOra time program with VOC and humidity")
            << 1 << velOra << 3 << (Voc | Humidity) << false
            << (QStringList{"Name", "OperationMode", "VentilationTimeProgram"}
                << expertPause
                << QStringList{"divider.temperature", "TargetRoomTemperature", "divider.sensors",
                               "SensorSensitivity", "VocValueLS1", "VocValueLS2", "VocValueLS3",
                               "HumidityLimitLS2", "HumidityLimitLS3"}
                << expertFilterAndShifts << expertEnd << removal);
        // One sensor type is enough for the sensor divider. The sensitivity row belongs to VOC and
        // stays away here, and mode 2 has no link to the time program.
        QTest::newRow("expert, Vel20 automatic with humidity only")
            << 1 << vel20 << 2 << Humidity << false
            << (QStringList{"Name", "OperationMode"}
                << expertPause
                << QStringList{"divider.temperature", "TargetRoomTemperature", "divider.sensors",
                               "HumidityLimitLS2", "HumidityLimitLS3"}
                << expertFilterAndShifts << expertEnd << removal);
        // Multi-selection: the hint first, neither the removal nor its divider.
        QTest::newRow("expert, multi-selection, Vel30 switched off")
            << 1 << vel30 << 0 << (Voc | Damper) << true
            << (QStringList{"hint", "Name", "OperationMode", "DamperTimeProgram"}
                << expertPause << expertFilterAndShifts << expertEnd);
        // mid(0, 6) takes six of the seven tail entries, so RemoveUnit is dropped and
        // divider.restart ends the list.
        QTest::newRow("standard, multi-selection, Vel50 manual")
            << 0 << vel50 << 1 << Voc << true
            << (QStringList{"hint", "Name", "OperationMode", "VentilationLevel", "divider.temperature",
                            "TargetRoomTemperature"}
                << standardTail.mid(0, 6));
    }

    void rowSets() {
        QFETCH(int, userMode);
        QFETCH(int, kind);
        QFETCH(int, operationMode);
        QFETCH(int, equipment);
        QFETCH(bool, multiSelection);
        QFETCH(QStringList, expected);
        // The local shared pointer keeps the unit alive until the comparison at the end;
        // input.unit is just a raw pointer to it.
        const auto unit = unitOf(VentilationUnitKind(kind), operationMode, equipment);
        Input input;
        input.unit = unit.get();
        input.userMode = userMode;
        input.multiSelection = multiSelection;
        // The two inputs are coupled here: a running multi-selection goes with a non-empty
        // modification set, a single unit with an empty one.
        input.modificationSetEmpty = !multiSelection;
        QCOMPARE(idsOf(rows(input)), expected);
    }

    // A mode that arrives as a real (3.0) counts as 3; an absent mode shows no mode rows.
    void operationModeKinds() {
        // The unit starts without a mode so that the real value is the one mode it ever gets. The
        // VOC sensor is needed for the VocValueLS1 check below.
        auto unit = unitOf(VentilationUnitKind::Vel50, std::nullopt, Voc);
        unit->operationMode = real(3.0, 2);
        // The expert view is used because the program link and the sensor limits are expert rows;
        // the inputs not named keep their defaults.
        const QStringList ids = idsOf(rows({.unit = unit.get(), .userMode = 1}));
        QVERIFY(ids.contains("VentilationTimeProgram"));
        QVERIFY(ids.contains("VocValueLS1"));
        unit->operationMode.reset();
        const QStringList none = idsOf(rows({.unit = unit.get(), .userMode = 1}));
        QVERIFY(!none.contains("VentilationLevel"));
        QVERIFY(!none.contains("VentilationTimeProgram"));
        // The unit still has its VOC sensor, so this shows that the sensor block depends on the
        // mode as well as on the equipment.
        QVERIFY(!none.contains("divider.sensors"));
    }

    // What the rows show: labels of stored values, numbers with their unit, the wheel's
    // start and range, link texts, tooltips; absent values give empty texts.
    void rowContents() {
        // Mode 4 lies outside the labelled modes 0 to 3, and NoOffMode removes a choice from the
        // picker. The other flags make sure that each row looked up below exists.
        auto unit = unitOf(VentilationUnitKind::Vel50, 4, Voc | Humidity | RoomSensor | Bypass | NoOffMode);
        // The cast is valid because the factory was asked for a Vel50; the bypass state is reached
        // through that type.
        auto &vel50 = static_cast<Vel50 &>(*unit);
        // The values are picked for their edge cases: a fraction, a filter life above the wheel's
        // range, a second decimal to round and a negative shift.
        unit->targetRoomTemperature = real(21.5, 10);
        unit->filterLife = integer(24, 11);
        unit->temperatureRoom = real(21.84, 12);
        unit->airLevelShiftLS1 = integer(-2, 13);
        vel50.bypassState = integer(1, 14);
        // unitOf stores the name "Bad", so it has to be cleared for the check of an empty name
        // row.
        unit->nameLueftung.reset();

        // A mode without a label shows its number and the picker starts at the first entry;
        // a unit that cannot be switched off is not offered "Aus".
        const Row mode = rowWithId(rows({.unit = unit.get(), .userMode = 1}), "OperationMode");
        QCOMPARE(mode.kind, RowKind::Selection);
        QCOMPARE(mode.valueText, QStringLiteral("4"));
        // Index 0 is the fallback for a value that matches no entry. As "Aus" is missing from the
        // list, that first entry is manual.
        QCOMPARE(mode.choiceIndex, 0);
        QCOMPARE(labelsOf(mode.choices).first(), S().manual());
        QVERIFY(!labelsOf(mode.choices).contains(S().off()));

        // Value 2 under parameter id 2. The mode must change before the rows are built again,
        // because the sensor rows checked below appear in modes 2 and 3 but not in mode 4.
        unit->operationMode = integer(2, 2);
        const QList<Row> all = rows({.unit = unit.get(), .userMode = 1});
        QCOMPARE(rowWithId(all, "OperationMode").valueText, S().automatic());
        // The index counts positions, not mode numbers: without "Aus" the list begins with manual,
        // so automatic, stored as 2, sits at 1.
        QCOMPARE(rowWithId(all, "OperationMode").choiceIndex, 1);

        const Row target = rowWithId(all, "TargetRoomTemperature");
        QCOMPARE(target.kind, RowKind::Number);
        QCOMPARE(target.valueText, QStringLiteral("21.5 °C"));
        // The wheel turns through whole numbers, so 21.5 starts it at 21 while the row text keeps
        // the fraction.
        QCOMPARE(target.wheelStart, 21);
        QCOMPARE(target.minimum, 15);
        QCOMPARE(target.maximum, 35);

        const Row filter = rowWithId(all, "FilterLife");
        QCOMPARE(filter.valueText, QStringLiteral("24 Monate"));
        // The text shows the stored 24, but the wheel cannot stand above its maximum and starts at
        // 12.
        QCOMPARE(filter.wheelStart, 12);

        QCOMPARE(rowWithId(all, "RoomTemperature").valueText, QStringLiteral("21.8 °C"));
        // The stored shift -2 is a choice value, not a percentage: its label reads -6% and its
        // entry is the sixth, index 5.
        QCOMPARE(rowWithId(all, "AirLevelShiftLS1").valueText, QStringLiteral("-6%"));
        QCOMPARE(rowWithId(all, "AirLevelShiftLS1").choiceIndex, 5);
        QCOMPARE(rowWithId(all, "BypassState").valueText, S().active());
        // The two humidity rows must not share one text, so each tooltip is checked for its own
        // level.
        QVERIFY(rowWithId(all, "HumidityLimitLS3").tooltip.contains(QStringLiteral("auf LS3 geschalten")));
        QVERIFY(rowWithId(all, "HumidityLimitLS2").tooltip.contains(QStringLiteral("auf LS2 geschalten")));

        // Nothing stored: empty texts, not " ppm" or a made-up label.
        const Row name = rowWithId(all, "Name");
        QCOMPARE(name.kind, RowKind::Text);
        QCOMPARE(name.valueText, QString());
        QCOMPARE(name.maxLength, 15);
        QCOMPARE(name.specialCharactersAllowed, false);
        QCOMPARE(rowWithId(all, "VocValueLS1").valueText, QString());
        // With nothing stored the wheel falls back to the lower end of its range, 450, while the
        // row text stays empty.
        QCOMPARE(rowWithId(all, "VocValueLS1").wheelStart, 450);
        QCOMPARE(rowWithId(all, "LueftungPause").valueText, QString());

        // This row carries a command rather than a value: its text is the button word, and the
        // action tells the page what to start.
        QCOMPARE(rowWithId(all, "FilterChange").valueText, S().change());
        QCOMPARE(rowWithId(all, "FilterChange").action, RowAction::FilterChange);
        QCOMPARE(rowWithId(all, "ServiceContact").valueText, QStringLiteral("Anzeigen"));
        QCOMPARE(rowWithId(all, "Restart").valueText, QStringLiteral("Auslösen"));
    }

    void pickerRules_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("wheelStart");
        QTest::addColumn<QString>("rowText");
        QTest::newRow("whole number") << "30" << 5 << 240 << 30 << "30 min";
        // The fraction is cut off for the wheel, not rounded up to 22; the row text is left as
        // stored.
        QTest::newRow("real with fraction") << "21.5" << 15 << 35 << 21 << "21.5 min";
        // Cutting goes toward zero, so -3.7 gives -3; rounding down would give -4.
        QTest::newRow("negative real") << "-3.7" << -10 << 10 << -3 << "-3.7 min";
        QTest::newRow("above the range") << "24" << 3 << 12 << 12 << "24 min";
        QTest::newRow("below the range") << "1" << 3 << 12 << 3 << "1 min";
        // An empty value must not leave a lone unit behind, so the text is empty as well.
        QTest::newRow("nothing stored") << "" << 450 << 2000 << 450 << "";
        // Unreadable text is still shown with its unit, while the wheel has no number to use and
        // takes the minimum.
        QTest::newRow("not a number") << "abc" << 450 << 2000 << 450 << "abc min";
    }
    void pickerRules() {
        QFETCH(QString, current);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, wheelStart);
        QFETCH(QString, rowText);
        // Only the wheel start knows the range. The row text below is never clamped, which is why
        // 24 stays "24 min" in a range of 3 to 12.
        QCOMPARE(wheelStartFor(current, minimum, maximum), wheelStart);
        QCOMPARE(numberRowText(current, QStringLiteral("min")), rowText);
    }

    // A wheel left where it started sends nothing when that start only approximates the
    // stored value; left at the stored value itself it sends it; a turned one sends the
    // picked number, also when that equals the start.
    void valueToApplyNeedsAMoveOffTheStoredValue_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("sent"); // "-" for nothing
        // The start 21 differs from the stored 21.5, so applying an untouched wheel would silently
        // change the setting.
        QTest::newRow("21.5 starts at 21, unturned") << "21.5" << 21 << false << 21 << "-";
        QTest::newRow("21.5 starts at 21, turned back to it") << "21.5" << 21 << true << 21 << "21";
        QTest::newRow("stored 2, unturned") << "2" << 2 << false << 2 << "2";
        // The comparison is numeric, not textual: "1.0" and 1 are the same value.
        QTest::newRow("stored 1.0 is 1") << "1.0" << 1 << false << 1 << "1";
        QTest::newRow("24 outside 3..12 starts at 12") << "24" << 12 << false << 12 << "-";
        QTest::newRow("no stored value") << "" << 3 << false << 3 << "-";
        QTest::newRow("negative, turned") << "-2" << -2 << true << -6 << "-6";
    }
    void valueToApplyNeedsAMoveOffTheStoredValue() {
        QFETCH(QString, stored);
        QFETCH(int, start);
        QFETCH(bool, moved);
        QFETCH(int, picked);
        QFETCH(QString, sent);
        // Text is sent when either condition holds, the wheel was moved or its start is the stored
        // value; otherwise the result is empty and value_or turns it into the "-" of the table.
        const std::optional<QString> text = valueToApply(moved, startIsStored(stored, start), picked);
        QCOMPARE(text.value_or(QStringLiteral("-")), sent);
    }

    void choicesOfStoredValues() {
        // The values start at 1 and the positions at 0, so a mix-up of the two would show in the
        // index checks.
        const QList<SelectionList> choices{
            {QStringLiteral("Gering"), 1}, {QStringLiteral("Mittel"), 2}, {QStringLiteral("Hoch"), 3}};
        QCOMPARE(choiceIndexFor(choices, QStringLiteral("2")), 1);
        QCOMPARE(choiceIndexFor(choices, QStringLiteral("3.0")), 2);
        // An unknown value gives 0, the same index as the first entry. The index alone cannot tell
        // the two apart; the label can, as it falls back to the raw text.
        QCOMPARE(choiceIndexFor(choices, QStringLiteral("9")), 0);
        QCOMPARE(choiceIndexFor(choices, QString()), 0);
        // The fraction is cut off before the lookup, so 2.9 finds the entry of 2.
        QCOMPARE(choiceLabelFor(choices, QStringLiteral("2.9")), QStringLiteral("Mittel"));
        QCOMPARE(choiceLabelFor(choices, QStringLiteral("9")), QStringLiteral("9"));
        QCOMPARE(choiceLabelFor(choices, QString()), QString());
    }

    void timeSwitchTexts() {
        QCOMPARE(time_switch::timeRowText(7, 5), QStringLiteral("07:05 Uhr"));
        QCOMPARE(time_switch::timeRowText(23, 59), QStringLiteral("23:59 Uhr"));
        QCOMPARE(time_switch::weekdayPageTitle(true), QStringLiteral("Bearbeite Schaltuhr"));
        QCOMPARE(time_switch::weekdayPageTitle(false), QStringLiteral("Anzeige Schaltuhr"));
        // Weekday 1 is Monday and 0 is Sunday, while the switch point index is shown one higher: 2
        // becomes "Schaltpunkt 3".
        QCOMPARE(time_switch::switchPointPageTitle(1, 2), QStringLiteral("Montag - Schaltpunkt 3"));
        // A weekday below 0 gives an empty title and must not be used as an index into the names.
        QCOMPARE(time_switch::switchPointPageTitle(-1, 2), QString());
        QCOMPARE(time_switch::destinationPageTitle(0), QStringLiteral("Sonntag, kopieren nach"));
        QCOMPARE(time_switch::valueRowLabel(false), QStringLiteral("Zustand Zuluftklappe:"));

        UnitEquipment equipment;
        equipment.offModeUnavailable = true;
        equipment.hasVocSensor = false;
        // The first argument chooses between ventilation (true) and damper (false). Either flag
        // set above removes one ventilation choice: "off" by offModeUnavailable, "automatic" by
        // the missing VOC sensor.
        const QStringList ventilation = labelsOf(time_switch::valueChoices(true, equipment));
        QVERIFY(!ventilation.contains(S().off()));
        QVERIFY(!ventilation.contains(S().automatic()));
        // The damper offers its two states whatever the equipment says.
        QCOMPARE(labelsOf(time_switch::valueChoices(false, equipment)),
                 (QStringList{"Tagbetrieb", "Nachtbetrieb"}));
    }
};

// The guiless main creates no GUI application, so the rules tested here must not need one. The moc
// include has to follow because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsRows)
#include "tst_settings_rows.moc"

// What the unit pages show of a unit: the current values page's rows per user mode and
// equipment, its chart, gauges and identity lines, the refresh period, the block of a unit
// that needs a firmware update and the red banners. Units are built here.

#include "generated/intl/l10n.h"
#include "model/unit_types.h"
#include "page_rules/unit_page_texts.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace unitpages;

namespace {

// Shared by number and integer and counted up with each call, so no two values of the test units
// have the same parameter address. The addresses depend on the order of the calls, so no check
// should rely on a particular one.
int nextAddress = 1;
Variable number(double value) {
    return Variable(value, Parameter{nextAddress++, 0});
}
Variable integer(qint64 value) {
    return Variable(value, Parameter{nextAddress++, 0});
}

// A completely read unit of the kind with the equipment bits decoded as the snapshot
// mapping does it.
std::shared_ptr<VentilationUnit> unitOf(VentilationUnitKind kind, qint64 featureWord = 141) {
    // The default word 141 is 128 + 8 + 4 + 1: damper, humidity, VOC and bypass, but neither an
    // outdoor nor a room temperature sensor.
    auto unit = makeVentilationUnit(kind);
    unit->guid = 7;
    unit->productId = kind == VentilationUnitKind::Vel30 ? 14677 : 14675;
    unit->identification =
        kind == VentilationUnitKind::Vel30 ? QStringLiteral("Vel30") : QStringLiteral("Vel-RT");
    unit->softwareVersion = QStringLiteral("V1.35");
    unit->serialNumber = QStringLiteral("SN1");
    unit->isSupported = true;
    // The raw word is stored next to the flags decoded from it. A test that changes one of them
    // later has to change the other itself, as nothing here keeps them in step.
    unit->featureWord = integer(featureWord);
    unit->hasBypass = featureWord & 1;
    unit->hasOutdoorAirSensor = featureWord & 2;
    unit->hasVocSensor = featureWord & 4;
    unit->hasHumiditySensor = featureWord & 8;
    unit->hasRoomTemperatureSensor = featureWord & 16;
    unit->offModeUnavailable = featureWord & 32;
    // A Vel20 gets no damper even when bit 128 is set; for the other kinds the bit decides.
    unit->hasAirDamper = kind != VentilationUnitKind::Vel20 && (featureWord & 128);
    // The quiet baseline: manual mode, no pause left and no remaining intensive time set. The rows
    // that depend on a running function stay away until a test changes these values.
    unit->operationMode = integer(1);
    unit->ventilationLevel = integer(2);
    unit->filterLife = integer(6);
    unit->remainingTermFilter = integer(97);
    unit->lueftungPauseRestlaufzeit = number(0);
    unit->airDamperState = integer(0);
    // The four temperatures are present for each kind, whatever sensors it has, so the chart tests
    // show that columns are chosen by equipment and type and not by which values exist.
    unit->temperatureRoom = number(21.3);
    unit->temperatureAirInletDevice = number(5.0);
    unit->temperatureSupplyAir = number(19.5);
    unit->temperatureExhaustAir = number(22.0);
    // The outdoor temperature and the bypass state are reached through Vel50, so the cast may be
    // made for that kind alone.
    if (kind == VentilationUnitKind::Vel50) {
        auto &vel50 = static_cast<Vel50 &>(*unit);
        vel50.temperatureOutdoorAir = number(-3.5);
        vel50.bypassState = integer(1);
    }
    return unit;
}

// Keeps the order of the rows, so the comparisons check the sequence on the page too.
QStringList idsOf(const QList<ValueRow> &rows) {
    QStringList ids;
    for (const ValueRow &row : rows)
        ids << row.id;
    return ids;
}

// The marker for a missing row differs from an empty value. Without it, a check for an empty text
// would also pass when the row is not there at all.
QString valueOf(const QList<ValueRow> &rows, const QString &id) {
    for (const ValueRow &row : rows) {
        if (row.id == id)
            return row.value;
    }
    return QStringLiteral("<no row>");
}

// The labels stand for the columns in chart order; the temperatures themselves are not compared.
QStringList labelsOf(const QList<TemperatureColumn> &columns) {
    QStringList labels;
    for (const TemperatureColumn &column : columns)
        labels << column.label;
    return labels;
}

using Change = std::function<void(VentilationUnit &)>;

} // namespace

class TestUnitPageTexts : public QObject {
    Q_OBJECT

private slots:
    // Rows, banners and messages are compared with German literals, so the texts must be loaded
    // before the first test.
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    // --- which rows show -------------------------------------------------------------------

    void valueRowSets_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("featureWord");
        QTest::addColumn<bool>("expert");
        // Qt Test checks the type of each streamed value against its column. A bare lambda has a
        // type of its own, so the cases below wrap theirs in Change(...) or use a Change constant.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("ids");

        const Change nothing = [](VentilationUnit &) {};
        // Sets what the three optional rows need: mode 3 for the time program, 2 minutes of pause
        // and 15 minutes of intensive ventilation.
        const Change everythingRunning = [](VentilationUnit &u) {
            u.operationMode = integer(3);
            u.lueftungPauseRestlaufzeit = number(2);
            u.stosslueftungRestdauer = integer(15);
        };
        const QStringList standard{"operationMode", "ventilationLevel", "remainingFilterLife"};
        // The Vel30 rows without a bypass show the heat recovery (22.0 extract, 5.0 entering air).
        const QStringList expertBase{"operationMode", "ventilationLevel", "filterLife", "remainingFilterLife",
                                     "heatRecovery"};

        // 159 is 128 + 16 + 8 + 4 + 2 + 1, so the unit has each piece of equipment decoded in
        // unitOf, and still the standard user's rows do not grow. The number is wrapped in qint64
        // because a plain int would not match the column type.
        QTest::newRow("standard user sees three rows, even with everything running")
            << int(VentilationUnitKind::Vel50) << qint64(159) << false << everythingRunning << standard;
        // With a bypass the list has the bypass row and no heat recovery row, which is why this
        // case spells out its ids instead of extending expertBase.
        QTest::newRow("expert, Vel50 with bypass and damper, everything running")
            << int(VentilationUnitKind::Vel50) << qint64(159) << true << everythingRunning
            << QStringList{"operationMode",       "ventilationLevel", "filterLife",
                           "remainingFilterLife", "bypass",           "pauseRemaining",
                           "intensiveRemaining",  "timeProgram",      "airDamper"};
        // 12 is 8 + 4, humidity and VOC. The sensors add no rows to this list, so the case is the
        // plain expert view.
        QTest::newRow("expert, nothing running, no bypass, no damper")
            << int(VentilationUnitKind::Vel30) << qint64(12) << true << nothing << expertBase;
        // An absent remaining time has to be treated like no intensive ventilation, not read as a
        // number.
        QTest::newRow("expert, intensive ventilation without its parameter")
            << int(VentilationUnitKind::Vel30) << qint64(12) << true
            << Change([](VentilationUnit &u) { u.stosslueftungRestdauer.reset(); }) << expertBase;
        // The value exists but is 0. Presence alone must not bring up the row; time has to be
        // left.
        QTest::newRow("expert, intensive ventilation at 0 minutes")
            << int(VentilationUnitKind::Vel30) << qint64(12) << true
            << Change([](VentilationUnit &u) { u.stosslueftungRestdauer = integer(0); }) << expertBase;
        QTest::newRow("expert, time program mode without damper")
            << int(VentilationUnitKind::Vel30) << qint64(12) << true
            << Change([](VentilationUnit &u) { u.operationMode = integer(3); })
            << expertBase + QStringList{"timeProgram"};
        // Bit 128 alone. The damper row follows the equipment and appears in manual mode too,
        // unlike the time program row.
        QTest::newRow("expert, damper without time program mode")
            << int(VentilationUnitKind::Vel30) << qint64(128) << true << nothing
            << expertBase + QStringList{"airDamper"};
    }
    void valueRowSets() {
        QFETCH(int, kind);
        QFETCH(qint64, featureWord);
        QFETCH(bool, expert);
        QFETCH(Change, change);
        QFETCH(QStringList, ids);
        auto unit = unitOf(VentilationUnitKind(kind), featureWord);
        // The change runs on the finished unit and before the rows are built, so it overrides the
        // baseline values of unitOf.
        change(*unit);
        QCOMPARE(idsOf(valueRows(*unit, expert)), ids);
    }

    void valueRowTexts() {
        auto unit = unitOf(VentilationUnitKind::Vel50, 159);
        unit->operationMode = integer(3);
        // The stored level is one higher than the number shown: 4 reads "Lüftungsstufe 3".
        unit->ventilationLevel = integer(4);
        // 1200.0 / 600 is the real number 2.0, and the row has to show it as "2 Minuten" without a
        // decimal place.
        unit->lueftungPauseRestlaufzeit = number(1200.0 / 600);
        unit->stosslueftungRestdauer = integer(15);
        unit->airDamperState = integer(1);
        const QList<ValueRow> rows = valueRows(*unit, true);
        QCOMPARE(rows.first().label, QStringLiteral("Betriebsart:"));
        QCOMPARE(rows.first().tooltip, QStringLiteral("Gibt an, in welchem Modus die Lüftung läuft."));
        QCOMPARE(valueOf(rows, "operationMode"), QStringLiteral("Zeitprogramm"));
        QCOMPARE(valueOf(rows, "ventilationLevel"), QStringLiteral("Lüftungsstufe 3"));
        QCOMPARE(valueOf(rows, "filterLife"), QStringLiteral("6 Monat(e)"));
        QCOMPARE(valueOf(rows, "remainingFilterLife"), QStringLiteral("97 Tag(e)"));
        // The state 1 comes from unitOf, which sets it for a Vel50.
        QCOMPARE(valueOf(rows, "bypass"), QStringLiteral("Aktiv"));
        QCOMPARE(valueOf(rows, "pauseRemaining"), QStringLiteral("2 Minuten"));
        QCOMPARE(valueOf(rows, "intensiveRemaining"), QStringLiteral("15 Minuten"));
        QCOMPARE(valueOf(rows, "timeProgram"), QStringLiteral("Aktiv"));
        QCOMPARE(valueOf(rows, "airDamper"), QStringLiteral("Nachtbetrieb"));
        // at() needs a valid index, and indexOf gives -1 for a missing id. The value checks above
        // end the test first in that case, since valueOf would return its marker. The label is
        // compared with its trailing space.
        QCOMPARE(rows.at(idsOf(rows).indexOf("timeProgram")).label, QStringLiteral("Zeitprogramm: "));
        // The action names the program a tap leads to, and it differs between the ventilation and
        // the damper row.
        QCOMPARE(rows.at(idsOf(rows).indexOf("timeProgram")).action, QStringLiteral("ventilationProgram"));
        QCOMPARE(rows.at(idsOf(rows).indexOf("airDamper")).action, QStringLiteral("damperProgram"));
        QCOMPARE(rows.at(idsOf(rows).indexOf("bypass")).label, QStringLiteral("Bypass:"));
    }

    // Values the lists have no label for, and values a partly read unit lacks, stay empty.
    void unknownAndAbsentValuesShowEmpty() {
        // 141 includes bit 1, so this Vel30 claims a bypass although its type has no bypass state;
        // the last check needs that combination.
        auto unit = unitOf(VentilationUnitKind::Vel30, 141);
        // 9 is not a labelled mode. This page leaves the text empty, whereas the settings page
        // shows the bare number of such a mode.
        unit->operationMode = integer(9);
        unit->ventilationLevel.reset();
        unit->remainingTermFilter.reset();
        const QList<ValueRow> rows = valueRows(*unit, true);
        // An empty text here also proves that the row exists, because a missing one would give
        // "<no row>".
        QCOMPARE(valueOf(rows, "operationMode"), QString());
        QCOMPARE(valueOf(rows, "ventilationLevel"), QString());
        QCOMPARE(valueOf(rows, "remainingFilterLife"), QString());
        // A bypass row for a type without a bypass state shows nothing.
        QCOMPARE(valueOf(rows, "bypass"), QString());
    }

    // --- temperatures ------------------------------------------------------------------------

    void temperatureColumnsByEquipment_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("featureWord");
        QTest::addColumn<QString>("identification");
        QTest::addColumn<QStringList>("labels");
        // 16 + 2 sets the room and the outdoor bit, which gives the longest list: all five columns
        // in chart order.
        QTest::newRow("Vel50 with room and outdoor sensor")
            << int(VentilationUnitKind::Vel50) << qint64(16 + 2) << "Vel-RT"
            << QStringList{"Raum", "Außenluft", "Lufteintritt Gerät", "Zuluft", "Abluft"};
        // The outdoor column needs both the sensor bit and the Vel50 type; the bit alone is
        // ignored.
        QTest::newRow("outdoor sensor bit on another type shows no outdoor column")
            << int(VentilationUnitKind::Vel30) << qint64(2) << "Vel30"
            << QStringList{"Lufteintritt Gerät", "Zuluft", "Abluft"};
        // unitOf stores a supply air temperature for this kind too, so the column is missing
        // because of the type, not for lack of a value.
        QTest::newRow("Vel20 has no supply air column")
            << int(VentilationUnitKind::Vel20) << qint64(16) << "Vel20"
            << QStringList{"Raum", "Lufteintritt Gerät", "Abluft"};
    }
    void temperatureColumnsByEquipment() {
        QFETCH(int, kind);
        QFETCH(qint64, featureWord);
        QFETCH(QString, identification);
        QFETCH(QStringList, labels);
        auto unit = unitOf(VentilationUnitKind(kind), featureWord);
        // unitOf names each kind other than Vel30 "Vel-RT", so the table supplies the
        // identification that fits the type, here "Vel20" for the last case.
        unit->identification = identification;
        QCOMPARE(labelsOf(temperatureColumns(*unit)), labels);
    }

    void temperatureAxis_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        // The axis starts 5 below the lowest value: -3.5 - 5 = -8.5. It is not rounded to a step.
        QTest::newRow("a value below 0") << QList<double>{21.3, 5.0, -3.5} << -8.5 << 30.0;
        // With no value below 0 the axis starts at 0 itself, without the extra room underneath.
        QTest::newRow("all 0 or above") << QList<double>{0.0, 19.9, 22.4} << 0.0 << 30.0;
        // 25 is already a multiple of 5, yet the axis goes on to 30, so the highest column does
        // not touch the top.
        QTest::newRow("a value right at a step") << QList<double>{25.0} << 0.0 << 30.0;
        // The lower end is -20 - 5 = -25. The upper end is 5 although the highest value is -12, so
        // the zero line stays in the chart.
        QTest::newRow("all far below 0") << QList<double>{-20.0, -12.0} << -25.0 << 5.0;
        // No values means no smallest or largest one; a fixed axis from 0 to 10 takes their place.
        QTest::newRow("no columns") << QList<double>{} << 0.0 << 10.0;
    }
    void temperatureAxis() {
        QFETCH(QList<double>, values);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QList<TemperatureColumn> columns;
        // The label plays no part in the axis, so each column gets the same one.
        for (double value : values)
            columns.append({QStringLiteral("x"), value});
        QCOMPARE(temperatureAxisMinimum(columns), minimum);
        QCOMPARE(temperatureAxisMaximum(columns), maximum);
    }

    void temperatureAxisTicksAndLabels() {
        // Ticks lie on multiples of the step, not at the start of the axis: from -8.5 the first
        // multiple of 5 is -5. The upper end, 30, is included.
        QCOMPARE(temperatureAxisTicks(-8.5, 30), (QList<double>{-5, 0, 5, 10, 15, 20, 25, 30}));
        QCOMPARE(temperatureAxisTicks(0, 10), (QList<double>{0, 5, 10}));
        // The span is 45 + 25 = 70, and the step grows from 5 to 10. The first multiple of 10
        // above -25 is -20, the last one below 45 is 40.
        QCOMPARE(temperatureAxisTicks(-25, 45), (QList<double>{-20, -10, 0, 10, 20, 30, 40}));
        // An axis without length gives no ticks at all.
        QCOMPARE(temperatureAxisTicks(5, 5), QList<double>{});
        QCOMPARE(temperatureAxisLabel(-5), QStringLiteral("-5°C"));
        QCOMPARE(temperatureAxisLabel(25), QStringLiteral("25°C"));
    }

    void categoryLabelsTurnWhenTheyCollide() {
        // Three labels share 600, so each has 200, and the widest needs 60.
        QVERIFY(!categoryLabelsCollide({40, 60, 55}, 600));
        // Five labels share the same width, which leaves 120 for each; a single label that is too
        // wide is enough for a collision.
        QVERIFY(categoryLabelsCollide({40, 130, 55, 60, 50}, 600)); // 130 + room > 120
        // With no labels there is no width per label to work out, so the empty list has to be
        // answered first.
        QVERIFY(!categoryLabelsCollide({}, 600));
        QVERIFY(!categoryLabelsCollide({40}, 0)); // not laid out yet
    }

    // --- gauges ---------------------------------------------------------------------------------

    void gaugeTexts() {
        // Humidity is rounded to one decimal place, 45.27 to 45.3, and the gauge text then prints
        // one decimal place in any case, as the ".0" of the next two checks shows.
        QCOMPARE(circleGaugeText(roundedHumidity(45.27), QStringLiteral("%")), QStringLiteral("45.3 %"));
        QCOMPARE(circleGaugeText(roundedHumidity(45.0), QStringLiteral("%")), QStringLiteral("45.0 %"));
        QCOMPARE(circleGaugeText(720, QStringLiteral("ppm")), QStringLiteral("720.0 ppm"));
        // Fan speeds are shown as whole numbers, and a half goes up: 1234.5 becomes 1235.
        QCOMPARE(fanGaugeText(1234.5), QStringLiteral("1235 rpm"));
        QCOMPARE(fanGaugeText(0), QStringLiteral("0 rpm"));
    }

    void fanGaugePlacement_data() {
        QTest::addColumn<bool>("expert");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("placement");
        // A standard user gets no fan gauges at any width; the width matters for experts alone.
        QTest::newRow("standard, wide") << false << 1920.0 << int(FanGauges::hidden);
        QTest::newRow("standard, narrow") << false << 800.0 << int(FanGauges::hidden);
        QTest::newRow("expert, wide") << true << 1280.0 << int(FanGauges::inGaugeRow);
        // Together with the next case this fixes the border: the gauges join the row above 1000,
        // and exactly 1000 still gives them a row of their own.
        QTest::newRow("expert, 1001") << true << 1001.0 << int(FanGauges::inGaugeRow);
        QTest::newRow("expert, exactly 1000") << true << 1000.0 << int(FanGauges::ownRow);
        QTest::newRow("expert, narrow") << true << 800.0 << int(FanGauges::ownRow);
    }
    void fanGaugePlacement() {
        QFETCH(bool, expert);
        QFETCH(double, width);
        QFETCH(int, placement);
        QCOMPARE(int(fanGaugesPlacement(expert, width)), placement);
    }

    // --- refresh ----------------------------------------------------------------------------------

    void refreshPeriod_data() {
        QTest::addColumn<double>("updateRate");
        QTest::addColumn<int>("minutes");
        // The half tells rounding from cutting off, which would give 2.
        QTest::newRow("2.5 rounds half away from zero") << 2.5 << 3;
        QTest::newRow("2.4") << 2.4 << 2;
        QTest::newRow("5") << 5.0 << 5;
        // One minute is the lower limit. A period of 0 would mean refreshing without a pause, so
        // 0, 0.4 and negative rates all end at 1.
        QTest::newRow("no rate reported (0)") << 0.0 << 1;
        QTest::newRow("rounds to 0") << 0.4 << 1;
        QTest::newRow("negative") << -3.0 << 1;
        // NaN compares false with every number, so a plain limit check could let it through; it
        // has to end at the minimum as well.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1;
        // 1e12 does not fit into an int, so the limit has to apply before the conversion. 1440 is
        // 24 * 60 minutes.
        QTest::newRow("huge stays within a day") << 1e12 << 1440;
    }
    void refreshPeriod() {
        QFETCH(double, updateRate);
        QFETCH(int, minutes);
        QCOMPARE(refreshPeriodMinutes(updateRate), minutes);
    }

    // --- identity, update-necessary block, banners --------------------------------------------

    void identityLines() {
        // No control panel is set, so this unit is described by itself, with one labelled line for
        // each detail.
        auto direct = unitOf(VentilationUnitKind::Vel30);
        direct->softwareVersion = QStringLiteral("V1.35");
        QCOMPARE(controllerIdentityLines(*direct),
                 (QStringList{"Steuerungstyp: Vel30", "Software Version: V1.35", "Seriennummer: SN1"}));

        auto behindPanel = unitOf(VentilationUnitKind::Vel20);
        // unitOf would name a Vel20 "Vel-RT", so the name is replaced. The version lacks its "V"
        // and the serial number is empty, to check how both are filled in or left out.
        behindPanel->identification = QStringLiteral("Vel20");
        behindPanel->softwareVersion = QStringLiteral("1.35");
        behindPanel->serialNumber = QString();
        ControlPanelPNX2 panel;
        panel.identification = QStringLiteral("PN-X2");
        panel.softwareVersion = QStringLiteral("V1.45");
        panel.serialNumber = QStringLiteral("PNX20104");
        panel.productId = 14676;
        behindPanel->controlPanel = panel;
        // The panel reports its version with a "V" already; it is not doubled.
        QCOMPARE(controllerIdentityLines(*behindPanel),
                 (QStringList{"Vel20: Software: V1.35", "PN-X2: Software: V1.45, SN: PNX20104"}));
        // The block lists the panel first, the other way round from the identity lines above. The
        // empty serial number leaves its separator at the end of the line here, while the identity
        // line drops the whole "SN" part.
        QCOMPARE(updateNecessaryIdentificationLines(*behindPanel),
                 (QStringList{"PN-X2 / V1.45 / PNX20104", "Vel20 / V1.35 / "}));
        // Without a panel there is one line, for the unit alone.
        QCOMPARE(updateNecessaryIdentificationLines(*direct), QStringList{"Vel30 / V1.35 / SN1"});
    }

    void updateNecessaryMessages() {
        auto direct = unitOf(VentilationUnitKind::Vel50);
        // The adjacent literals join into one string. Its space at the end belongs to the expected
        // text and must survive edits.
        const QString firmware = QStringLiteral(
            "Es ist ein Firmware Update auf der Steuerung/Bedienteil notwendig, um das Gerät über die App "
            "steuern zu können. Wenden Sie sich bitte an ihren ");
        QCOMPARE(updateNecessaryMessage(*direct), firmware);

        // Behind a panel with an unknown product: the id is named.
        auto unknown = makeVentilationUnit(VentilationUnitKind::Unknown);
        // Made without unitOf, so the product id and the panel are the only things set on this
        // unit and the message can depend on little else.
        unknown->productId = 15000;
        unknown->controlPanel = ControlPanelPNX2();
        const QString text = updateNecessaryMessage(*unknown);
        // The expected parts are checked at the start and the end. On failure QVERIFY2 prints the
        // whole message, which a plain QVERIFY would not show.
        QVERIFY2(
            text.startsWith(QStringLiteral("Bedienteil ist mit unbekanntem Produkt verbunden, Produkt-Id: "
                                           "15000. Besteht eine fehlerfreie Kommunikation")),
            qPrintable(text));
        QVERIFY(
            text.endsWith(QStringLiteral("unterstützt keine App Funktion. Wenden Sie sich bitte an ihren ")));

        // Behind a panel with a known product: the firmware text again.
        unknown->productId = 14682;
        // The kind of the unit is still Unknown; the changed product id alone brings back the
        // firmware text.
        QCOMPARE(updateNecessaryMessage(*unknown), firmware);
    }

    void lastUpdate() {
        // The seconds are dropped, not rounded: 09:05:59 stays 09:05. Day, month and hour are
        // padded to two digits.
        QCOMPARE(lastUpdateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 59))),
                 QStringLiteral("07.03.2026 09:05"));
        // A unit that was never updated has no time, and the text says so instead of showing an
        // empty or made-up date.
        QCOMPARE(lastUpdateTime(std::nullopt), QStringLiteral("unbekannt"));
    }

    void banners_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("filterDue");
        QTest::addColumn<qint64>("errorCode");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("nothing wrong") << true << false << qint64(0) << false << QStringList{};
        // The order of this list is the order on the page: stale data, then the filter, then the
        // device error.
        QTest::newRow("all three, in their order")
            << false << true << qint64(1537) << false
            << QStringList{"dataNotUpToDate", "filterMessage", "deviceError"};
        // The same faults as in the case before, so the selection flag is the one thing that can
        // empty the list.
        QTest::newRow("a running multi-selection hides them")
            << false << true << qint64(1537) << true << QStringList{};
        QTest::newRow("filter only") << true << true << qint64(0) << false << QStringList{"filterMessage"};
    }
    void banners() {
        QFETCH(bool, online);
        QFETCH(bool, filterDue);
        QFETCH(qint64, errorCode);
        QFETCH(bool, selection);
        QFETCH(QStringList, kinds);
        auto unit = unitOf(VentilationUnitKind::Vel50);
        unit->isOnline = online;
        // The filter banner follows the value, not its presence: a stored 0 means the filter is
        // not due.
        unit->filterMessage = integer(filterDue ? 1 : 0);
        // Code 0 stands for no error in the table, so the unit's error stays unset instead of
        // holding an error with code 0.
        if (errorCode != 0)
            unit->deviceError =
                DeviceError{errorCode, DeviceError::codeTextFor(errorCode), QStringLiteral("Störung")};
        QStringList shown;
        // Only the kinds are collected here; bannerTextsAndPages checks the texts and the pages.
        for (const StatusBanner &banner : statusBanners(*unit, selection))
            shown << banner.kind;
        QCOMPARE(shown, kinds);
    }

    void bannerTextsAndPages() {
        auto unit = unitOf(VentilationUnitKind::Vel50);
        unit->isOnline = false;
        unit->filterMessage = number(1.0); // a real 1 counts as well
        // The code appears in the banner as two parts: 1537 is 6 * 256 + 1, shown as "6.1",
        // followed by the error's own text.
        unit->deviceError =
            DeviceError{1537, DeviceError::codeTextFor(1537), QStringLiteral("Frostschutz aktiv")};
        const QList<StatusBanner> banners = statusBanners(*unit, false);
        // The size is checked first because a failed QCOMPARE leaves the test, so the at() calls
        // below stay within the list.
        QCOMPARE(banners.size(), 3);
        // Comparing whole banners covers the kind, the text and the page it opens in one step.
        QCOMPARE(banners.at(0),
                 (StatusBanner{"dataNotUpToDate", "Daten sind nicht aktuell.", "/DataNotUpToDatePage"}));
        QCOMPARE(banners.at(1),
                 (StatusBanner{"filterMessage", "Filtermeldung: Die Filter sollten getauscht werden.",
                               "/FilterMessagePage"}));
        QCOMPARE(banners.at(2),
                 (StatusBanner{"deviceError", "Fehler 6.1: Frostschutz aktiv", "/DeviceErrorPage"}));
    }
};

// No GUI application is created, so the texts and rules under test must work without one. The moc
// include belongs after the class, which is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUnitPageTexts)
#include "tst_unit_page_texts.moc"

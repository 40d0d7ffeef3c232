// The settings family's table on units built in the test: which parameter a command
// writes and with which JSON kind, which variable the sensitivity or the unit type
// picks, and the local copies with rules of their own.

#include "change_notifier/settings_family.h"
#include "exceptions/exceptions.h"
#include "model/malformed_data_error.h"
#include "model/unit_types.h"

#include <QTest>

namespace {

using UnitPtr = std::shared_ptr<VentilationUnit>;

// The C++ type of the argument sets the stored kind, and the text form shows it later: 24.0 reads
// back as "24.0", while qint64(45) reads back as "45".
Variable var(Variable::Value value, int paraId, int subId = 0) {
    return Variable(std::move(value), Parameter{paraId, subId});
}

// A unit with the variables the family touches, at the simulator's addresses. VOC
// thresholds: low 2111, middle 2112, high 2113; the sub id is the level - 1.
UnitPtr unitOf(VentilationUnitKind kind, qint64 sensitivity = 2) {
    // Every call builds a new unit, so a test may change one and compare it with a second one
    // built from the same arguments.
    UnitPtr unit = makeVentilationUnit(kind);
    unit->nameLueftung = var(QStringLiteral("Bad"), 1000);
    unit->unitName = var(QStringLiteral("Vel50"), 1001);
    unit->operationMode = var(qint64(1), 1201);
    unit->setVentilationLevel = var(qint64(2), 1200);
    unit->targetRoomTemperature = var(21.0, 2010);
    unit->humidityLimitLS2 = var(60.0, 2120);
    unit->sensorSensivity = var(sensitivity, 2110);
    for (int level = 0; level < 3; ++level) {
        // The loop index serves as both array position and sub id, so each array must stay in the
        // order LS1, LS2, LS3. The values are distinct too: 601 can only be the high threshold of
        // LS2, 1000 only the low one of LS1.
        std::optional<Variable> VentilationUnit::*low[] = {&VentilationUnit::vocValueLowLS1,
                                                           &VentilationUnit::vocValueLowLS2,
                                                           &VentilationUnit::vocValueLowLS3};
        std::optional<Variable> VentilationUnit::*middle[] = {&VentilationUnit::vocValueMiddleLS1,
                                                              &VentilationUnit::vocValueMiddleLS2,
                                                              &VentilationUnit::vocValueMiddleLS3};
        std::optional<Variable> VentilationUnit::*high[] = {&VentilationUnit::vocValueHighLS1,
                                                            &VentilationUnit::vocValueHighLS2,
                                                            &VentilationUnit::vocValueHighLS3};
        (*unit).*low[level] = var(qint64(1000 + level), 2111, level);
        (*unit).*middle[level] = var(qint64(800 + level), 2112, level);
        (*unit).*high[level] = var(qint64(600 + level), 2113, level);
    }
    // This is the duration that switching burst ventilation on copies into the remaining time. The
    // remaining time below starts at 0, so that a copy shows up as 45.
    unit->continuousVentilationLevelLS3 = var(qint64(45), 1211);
    unit->isVentilationLevelLS3Active = var(qint64(0), 1210);
    unit->stosslueftungRestdauer = var(qint64(0), 1212);
    unit->lueftungPause = var(0.0, 1220);
    unit->lueftungPauseRestlaufzeit = var(0.0, 1221);
    unit->filterLife = var(qint64(6), 2300);
    unit->remainingTermFilter = var(qint64(12), 2301);
    unit->changeFilter = var(qint64(0), 2302);
    // The restart command sends the counter plus one, so a stored 3 makes restartCounter expect 4.
    unit->resetDevice = var(qint64(3), 5000);
    // The pointer is null for kinds that have no such variable, as the Vel20 and Vel30 rows rely
    // on. A non-null pointer may still lead to an empty optional, which is filled here.
    if (std::optional<Variable> *bypass = bypassSwitchingTemperatureOf(*unit))
        *bypass = var(24.0, 2500);
    return unit;
}

// "<paraId>/<subId>=<kind>:<value>" of a command, or the failure it ends with.
QString commandOf(Setting setting, const VentilationUnit &unit, const VentilationUnit *selected,
                  const QString &text) {
    // Success and failure both end up as one string, so a single data column can hold either. An
    // exception of another type is not caught here and fails the test.
    try {
        const SettingCommand command = settingCommand(settingDefinition(setting), unit, selected, text);
        QString value;
        // The prefix is what tells the kinds apart, because 21.0 formatted with arg() gives just
        // "21". Without it "int:21" and "real:21" would look the same.
        if (const auto *integer = std::get_if<qint64>(&command.value))
            value = QStringLiteral("int:%1").arg(*integer);
        else if (const auto *real = std::get_if<double>(&command.value))
            value = QStringLiteral("real:%1").arg(*real);
        else
            value = QStringLiteral("text:") + std::get<QString>(command.value);
        // The value is filled in last, so a percent sequence inside a text value is not taken for
        // a placeholder.
        return QStringLiteral("%1/%2=%3").arg(command.address.paraId).arg(command.address.subId).arg(value);
    } catch (const CustomException &e) {
        return QStringLiteral("custom: ") + e.message();
    } catch (const MalformedDataError &) {
        return QStringLiteral("malformed");
    }
}

// The prefix is the one commandOf puts before the message of a CustomException, so this compares
// both the exception type and its exact wording.
const QString bypassText =
    QStringLiteral("custom: Bypass Funktion nur bei Gerätetyp VelOra und Vel-RT verfügbar.");

} // namespace

// QTest columns hold their values by meta type, which addColumn and QFETCH look up for these
// enums. The macro has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Setting)
Q_DECLARE_METATYPE(VentilationUnitKind)

class TestSettingsFamily : public QObject {
    Q_OBJECT

private slots:
    // The value goes out as the JSON kind the parameter has: the simulator refuses 21
    // for a real parameter and 2.0 for a whole-number one.
    void commandKindAndAddress_data() {
        // QTest pairs a function with the one of the same name ending in _data and runs it once
        // per row. Columns are fetched by name, so these names must match the QFETCH lines.
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command");
        QTest::newRow("whole number") << Setting::OperationMode << "2"
                                      << "1201/0=int:2";
        QTest::newRow("chosen level, not the running one") << Setting::VentilationLevel << "3"
                                                           << "1200/0=int:3";
        QTest::newRow("real from a whole text") << Setting::TargetRoomTemperature << "21"
                                                << "2010/0=real:21";
        QTest::newRow("real with fraction") << Setting::HumidityLimitLS2 << "62.5"
                                            << "2120/0=real:62.5";
        QTest::newRow("text unchanged") << Setting::Name << "Küche 2"
                                        << "1000/0=text:Küche 2";
        // Command and local copy differ in kind for this setting: the 2 goes out as a real, while
        // localCopies expects the copy to read "2" without a fraction.
        QTest::newRow("pause is sent as a real") << Setting::LueftungPause << "2"
                                                 << "1220/0=real:2";
        QTest::newRow("burst ventilation as whole number") << Setting::IsVentilationLevelLS3Active << "1"
                                                           << "1210/0=int:1";
        // The typed text plays no part in the command, so "0" still sends 1 here and the next row
        // may even pass a word.
        QTest::newRow("filter change always sends 1") << Setting::FilterChange << "0"
                                                      << "2302/0=int:1";
        QTest::newRow("filter change ignores any text") << Setting::FilterChange << "kaputt"
                                                        << "2302/0=int:1";
        // The text -7 is a proper whole number. The failure comes from the variable, which unitOf
        // leaves unset, so there is no parameter address to write to.
        QTest::newRow("unit without the variable") << Setting::AirLevelShiftLS1 << "-7"
                                                   << "malformed";
        // The text is not read as a real and then narrowed: "2.0" is refused although its value is
        // whole.
        QTest::newRow("whole number refuses a fraction") << Setting::OperationMode << "2.0"
                                                         << "malformed";
        QTest::newRow("whole number refuses text") << Setting::FilterLife << "sechs"
                                                   << "malformed";
        QTest::newRow("real refuses exponent") << Setting::TargetRoomTemperature << "2e1"
                                               << "malformed";
        QTest::newRow("real refuses nan") << Setting::TargetRoomTemperature << "nan"
                                          << "malformed";
        QTest::newRow("real refuses a comma") << Setting::TargetRoomTemperature << "21,5"
                                              << "malformed";
        QTest::newRow("empty text") << Setting::FilterLife << ""
                                    << "malformed";
    }
    void commandKindAndAddress() {
        QFETCH(Setting, setting);
        QFETCH(QString, text);
        QFETCH(QString, command);
        // The unit is passed as its own selected unit, so rules that look at the selection cannot
        // change the outcome here.
        const UnitPtr unit = unitOf(VentilationUnitKind::Vel50);
        QCOMPARE(commandOf(setting, *unit, unit.get(), text), command);
    }

    // The sensitivity picks low (1), middle (2) or high (else) in getters and commands;
    // the local copy takes high only at 3. Level 1's command and copy follow the
    // selected unit's sensitivity, its getter and levels 2 and 3 the unit's own.
    void vocThresholdFollowsSensitivity_data() {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<qint64>("own");
        QTest::addColumn<qint64>("selectedSensitivity");
        QTest::addColumn<QString>("read");    // getter text
        QTest::addColumn<QString>("command"); // parameter written
        QTest::addColumn<int>("mirrored");    // paraId whose value became 1500, 0: none
        // Own sensitivity 1 makes the getter read the low value 1000, while the selected unit's 2
        // sends the command and the copy to the middle threshold 2112.
        QTest::newRow("LS1, selected decides command and copy")
            << Setting::VocValueLS1 << qint64(1) << qint64(2) << "1000"
            << "2112/0=int:1500" << 2112;
        QTest::newRow("LS1, own sensitivity for the getter")
            << Setting::VocValueLS1 << qint64(3) << qint64(1) << "600"
            << "2111/0=int:1500" << 2111;
        // The selected unit's 2 has no effect on level 2: own sensitivity 1 gives the low value
        // 1001 and parameter 2111 with sub id 1.
        QTest::newRow("LS2, own sensitivity everywhere")
            << Setting::VocValueLS2 << qint64(1) << qint64(2) << "1001"
            << "2111/1=int:1500" << 2111;
        QTest::newRow("LS3 high") << Setting::VocValueLS3 << qint64(3) << qint64(1) << "602"
                                  << "2113/2=int:1500" << 2113;
        // 4 is neither 1 nor 2, so getter and command fall through to high, 601 and 2113. The copy
        // asks for exactly 3 and therefore leaves all thresholds as they were.
        QTest::newRow("LS2, sensitivity 4: high, no copy")
            << Setting::VocValueLS2 << qint64(4) << qint64(4) << "601"
            << "2113/1=int:1500" << 0;
        QTest::newRow("LS1, selected 0: high, no copy")
            << Setting::VocValueLS1 << qint64(2) << qint64(0) << "800"
            << "2113/0=int:1500" << 0;
    }
    void vocThresholdFollowsSensitivity() {
        QFETCH(Setting, setting);
        QFETCH(qint64, own);
        QFETCH(qint64, selectedSensitivity);
        QFETCH(QString, read);
        QFETCH(QString, command);
        QFETCH(int, mirrored);
        // The two units differ only in their sensitivity, so the threshold that is picked reveals
        // whose sensitivity was used.
        const UnitPtr unit = unitOf(VentilationUnitKind::Vel50, own);
        const UnitPtr selected = unitOf(VentilationUnitKind::Vel50, selectedSensitivity);
        const SettingDefinition &row = settingDefinition(setting);

        // Getter and command are checked before the local copy, because the copy can overwrite the
        // very threshold the getter reads.
        QCOMPARE(settingText(row, *unit, selected.get()), read);
        QCOMPARE(commandOf(setting, *unit, selected.get(), QStringLiteral("1500")), command);

        // 1500 occurs nowhere among the fixture's thresholds, so a field that is written differs
        // from the baseline built next.
        applySettingLocally(row, *unit, selected.get(), QStringLiteral("1500"));
        const UnitPtr untouched = unitOf(VentilationUnitKind::Vel50, own);
        QList<int> changed;
        // All nine thresholds are compared, not just the expected one, so a copy that also touched
        // another level or another sensitivity would be noticed.
        for (auto field : {&VentilationUnit::vocValueLowLS1, &VentilationUnit::vocValueMiddleLS1,
                           &VentilationUnit::vocValueHighLS1, &VentilationUnit::vocValueLowLS2,
                           &VentilationUnit::vocValueMiddleLS2, &VentilationUnit::vocValueHighLS2,
                           &VentilationUnit::vocValueLowLS3, &VentilationUnit::vocValueMiddleLS3,
                           &VentilationUnit::vocValueHighLS3}) {
            if ((*unit).*field != (*untouched).*field)
                changed << ((*unit).*field)->description.paraId;
        }
        // The list must match exactly: one entry for a mirrored threshold, and no entry at all
        // when the column holds 0.
        QCOMPARE(changed, mirrored ? QList<int>{mirrored} : QList<int>{});
    }

    // The selected unit's type decides for all four operations.
    void bypassFollowsSelectedType_data() {
        QTest::addColumn<VentilationUnitKind>("selectedKind");
        QTest::addColumn<VentilationUnitKind>("unitKind");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("afterCopy");
        using Kind = VentilationUnitKind;
        // The fixture's 24.0 is read first. The text "22" is then sent as a real, and the copy
        // stores a real too, hence "22.0" instead of "22".
        QTest::newRow("Vel50") << Kind::Vel50 << Kind::Vel50 << "24.0"
                               << "2500/0=real:22"
                               << "22.0";
        QTest::newRow("VelOra") << Kind::VelOra << Kind::VelOra << "24.0"
                                << "2500/0=real:22"
                                << "22.0";
        // The unit does have the variable, but the selected Vel30 blocks access to it: the getter
        // gives an empty text, the command is refused and the copy leaves 24.0 in place.
        QTest::newRow("selected Vel30 hides a Vel50's bypass")
            << Kind::Vel30 << Kind::Vel50 << "" << bypassText << "24.0";
        QTest::newRow("selected Vel20") << Kind::Vel20 << Kind::Vel20 << "" << bypassText << "";
        // A permitted selected type is not enough when the unit itself lacks the variable. The
        // command fails with the same message, and the copy does nothing without throwing.
        QTest::newRow("unit without bypass under a Vel50")
            << Kind::Vel50 << Kind::Vel30 << "" << bypassText << "";
    }
    void bypassFollowsSelectedType() {
        QFETCH(VentilationUnitKind, selectedKind);
        QFETCH(VentilationUnitKind, unitKind);
        QFETCH(QString, read);
        QFETCH(QString, command);
        QFETCH(QString, afterCopy);
        const UnitPtr selected = unitOf(selectedKind);
        const UnitPtr unit = unitOf(unitKind);
        const SettingDefinition &row = settingDefinition(Setting::BypassSwitchingTemperature);
        QCOMPARE(settingText(row, *unit, selected.get()), read);
        QCOMPARE(commandOf(Setting::BypassSwitchingTemperature, *unit, selected.get(), QStringLiteral("22")),
                 command);
        applySettingLocally(row, *unit, selected.get(), QStringLiteral("22"));
        const std::optional<Variable> *bypass = bypassSwitchingTemperatureOf(*unit);
        // Both the pointer and the optional behind it are tested before the text is read. The null
        // QString used otherwise compares equal to the empty text in the rows.
        QCOMPARE(bypass && *bypass ? (*bypass)->toText() : QString(), afterCopy);
    }

    // Local copies: the stored kind follows the row, so the getters give the same text
    // as after a reload ("21" comes back as "21.0").
    void localCopies_data() {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields"); // field=text form after the copy
        QTest::newRow("real stays real")
            << Setting::TargetRoomTemperature << "21" << QStringList{"targetRoomTemperature=21.0"};
        // The fraction is cut before the minutes are worked out: 2.7 becomes 2, and 2 × 60 gives
        // 120.0, not 162. The pause is stored whole, its remaining time as a real.
        QTest::newRow("pause drops the fraction, minutes follow")
            << Setting::LueftungPause << "2.7"
            << QStringList{"lueftungPause=2", "lueftungPauseRestlaufzeit=120.0"};
        QTest::newRow("burst on: remaining time = duration")
            << Setting::IsVentilationLevelLS3Active << "1"
            << QStringList{"isVentilationLevelLS3Active=1", "stosslueftungRestdauer=45"};
        // 6 months × 30.6 are 183.6 days, rounded to 184. The stored changeFilter stays 0 even
        // though the command for this setting sends 1.
        QTest::newRow("filter change: 6 months")
            << Setting::FilterChange << "0" << QStringList{"remainingTermFilter=184", "changeFilter=0"};
        QTest::newRow("unit name has no copy")
            << Setting::UnitName << "Vel50T" << QStringList{"unitName=Vel50"};
    }
    void localCopies() {
        QFETCH(Setting, setting);
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        const UnitPtr unit = unitOf(VentilationUnitKind::Vel50);
        applySettingLocally(settingDefinition(setting), *unit, unit.get(), text);
        // The marker keeps a variable that is not there apart from one whose text is empty.
        const auto textOf = [](const std::optional<Variable> &v) {
            return v ? v->toText() : QStringLiteral("<none>");
        };
        // A field name in a row that has no entry here yields an empty value, so a misspelt name
        // fails the comparison instead of passing unnoticed.
        const QMap<QString, QString> values = {
            {"targetRoomTemperature", textOf(unit->targetRoomTemperature)},
            {"lueftungPause", textOf(unit->lueftungPause)},
            {"lueftungPauseRestlaufzeit", textOf(unit->lueftungPauseRestlaufzeit)},
            {"isVentilationLevelLS3Active", textOf(unit->isVentilationLevelLS3Active)},
            {"stosslueftungRestdauer", textOf(unit->stosslueftungRestdauer)},
            {"remainingTermFilter", textOf(unit->remainingTermFilter)},
            {"changeFilter", textOf(unit->changeFilter)},
            {"unitName", textOf(unit->unitName)},
        };
        for (const QString &field : fields)
            QCOMPARE(field.section(u'=', 0, 0) + u'=' + values.value(field.section(u'=', 0, 0)), field);
    }

    // Burst ventilation keeps the text as it came; the remaining time only moves for a
    // whole number, and only on units that report it.
    void burstVentilationRemainingTime() {
        const SettingDefinition &row = settingDefinition(Setting::IsVentilationLevelLS3Active);
        const UnitPtr unit = unitOf(VentilationUnitKind::Vel30);
        // 17 differs both from the 0 expected after switching off and from the duration 45, so the
        // result shows that the remaining time was really written.
        unit->stosslueftungRestdauer = var(qint64(17), 1212);
        applySettingLocally(row, *unit, unit.get(), QStringLiteral("0"));
        QCOMPARE(unit->stosslueftungRestdauer->toText(), QStringLiteral("0"));
        // The copy holds the text itself, unlike the command for the same setting, which carries a
        // whole number.
        QVERIFY(unit->isVentilationLevelLS3Active->isText());

        const UnitPtr without = unitOf(VentilationUnitKind::Vel30);
        // Switching on must still store the new state, but it must not create a remaining time on
        // a unit that has none.
        without->stosslueftungRestdauer.reset();
        applySettingLocally(row, *without, without.get(), QStringLiteral("1"));
        QCOMPARE(without->isVentilationLevelLS3Active->toText(), QStringLiteral("1"));
        QVERIFY(!without->stosslueftungRestdauer);
    }

    // Months × 30.6 rounded half away from zero.
    void filterChangeRounding_data() {
        QTest::addColumn<double>("months");
        QTest::addColumn<QString>("days");
        QTest::newRow("3") << 3.0 << "92";    // 91.8
        QTest::newRow("5") << 5.0 << "153";   // 153.0 exactly
        QTest::newRow("7") << 7.0 << "214";   // 214.2
        QTest::newRow("12") << 12.0 << "367"; // 367.2
        // 2.5 × 30.6 is 76.5, the case that separates the rounding rules: cutting off or rounding
        // to the even neighbour would give 76.
        QTest::newRow("half") << 2.5 << "77"; // 76.5
    }
    void filterChangeRounding() {
        QFETCH(double, months);
        QFETCH(QString, days);
        const UnitPtr unit = unitOf(VentilationUnitKind::Vel50);
        // This replaces the fixture's whole number with a real, which also shows that the
        // calculation accepts months of that kind, fractions included.
        unit->filterLife = var(months, 2300);
        applySettingLocally(settingDefinition(Setting::FilterChange), *unit, unit.get(), QStringLiteral("0"));
        QCOMPARE(unit->remainingTermFilter->toText(), days);
    }

    // The restart writes the panel's counter for a unit behind a panel.
    void restartCounter() {
        const UnitPtr direct = unitOf(VentilationUnitKind::Vel50);
        SettingCommand command = restartCommand(*direct);
        QCOMPARE(command.address, (Parameter{5000, 0}));
        QCOMPARE(std::get<qint64>(command.value), qint64(4));

        const UnitPtr behindPanel = unitOf(VentilationUnitKind::Vel20);
        // The unit keeps its own counter, 3 at 5000, next to the panel's. Address 5100 and the
        // value 10, from 9 + 1, therefore prove that the panel's counter takes precedence.
        behindPanel->controlPanel.emplace();
        behindPanel->controlPanel->deviceResetLT = var(qint64(9), 5100);
        command = restartCommand(*behindPanel);
        QCOMPARE(command.address, (Parameter{5100, 0}));
        QCOMPARE(std::get<qint64>(command.value), qint64(10));

        // A counter that arrived as a real is still a count.
        behindPanel->controlPanel->deviceResetLT = var(9.0, 5100);
        // std::get throws if the command holds another kind, so this also checks that 9.0 goes out
        // as the whole number 10.
        QCOMPARE(std::get<qint64>(restartCommand(*behindPanel).value), qint64(10));

        // A text that is no number cannot be counted up, so building the command throws instead of
        // sending some default.
        behindPanel->controlPanel->deviceResetLT = var(QStringLiteral("neu"), 5100);
        QVERIFY_THROWS_EXCEPTION(MalformedDataError, restartCommand(*behindPanel));
    }

    void decimalReals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "21" << true << 21.0;
        QTest::newRow("fraction") << "21.5" << true << 21.5;
        QTest::newRow("signs") << "-3.25" << true << -3.25;
        // Surrounding blanks and a leading plus sign are accepted, so the parser is strict about
        // the notation but not about these.
        QTest::newRow("plus and blanks") << " +7 " << true << 7.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // Four hundred nines are well formed but exceed the largest double, about 1.8e308. The
        // parser has to refuse the result as well as wrong characters.
        QTest::newRow("too large") << QString(400, u'9') << false << 0.0;
    }
    void decimalReals() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> parsed = parseDecimalReal(text);
        // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only
        // with a value present. For refused texts the 0.0 in the value column is just a filler.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }
};

// The guiless main sets up a QCoreApplication, so the tests run without a display. The moc include
// after it supplies the meta-object code that Q_OBJECT needs for a class defined in a source file.
QTEST_GUILESS_MAIN(TestSettingsFamily)
#include "tst_settings_family.moc"

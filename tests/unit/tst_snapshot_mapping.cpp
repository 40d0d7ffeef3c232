/*
 * Checks how a JSON snapshot of a ventilation unit turns into a typed unit object, and what is
 * derived from that object afterwards. The tests take a complete snapshot from the fixture, change
 * it with a JSON patch or a direct assignment, and build the unit with a fixed current time. Three
 * outcomes are kept apart throughout: a supported unit, a unit marked as unsupported because
 * something is missing, and a CustomException for malformed data. Some tests let the product id
 * choose the type, others name the kind themselves to reach types that exist only behind a control
 * panel. The tests are independent of one another, except that one swaps the global Qt message
 * handler and has to put it back.
 */
#include "exceptions/exceptions.h"
#include "model/snapshot_mapping.h"
#include "model/unit_types.h"

#include "snapshot_fixture.h"

#include <QtTest>

#include <set>

using nlohmann::json;
using snapshot_fixture::patched;

// Makes the enum usable as a column type for addColumn and QFETCH. Snapshots and patches travel as
// std::string and are parsed inside the tests.
Q_DECLARE_METATYPE(VentilationUnitKind)
Q_DECLARE_METATYPE(std::string)

namespace {

// Equals the time stamp in the fixture's snapshots and is local time, as the unit's time stamp is
// expected to be. The online checks count from this moment.
const QDateTime snapshotTime(QDate(2024, 3, 1), QTime(10, 0, 0));
// One minute later lies inside the fixture's update rate of 5 minutes, so a unit built with this
// time is online.
const QDateTime shortlyAfter = snapshotTime.addSecs(60);

// Gives the product id that belongs to a kind. The fallback 12345 is none of the ids that
// identification() expects to be known.
int productIdOf(VentilationUnitKind kind) {
    switch (kind) {
    case VentilationUnitKind::Vel20:
        return 14682;
    case VentilationUnitKind::Vel30:
        return 14677;
    case VentilationUnitKind::Vel50:
        return 14675;
    case VentilationUnitKind::VelOra:
        return 14689;
    // The switch has no default label, so a compiler that checks enum switches can report a kind
    // added later. Unknown leaves the switch and reaches the fallback.
    case VentilationUnitKind::Unknown:
        break;
    }
    return 12345;
}

// Returns string literals, which fit the %s of addRow and need no release.
const char *nameOf(VentilationUnitKind kind) {
    switch (kind) {
    case VentilationUnitKind::Vel20:
        return "Vel20";
    case VentilationUnitKind::Vel30:
        return "Vel30";
    case VentilationUnitKind::Vel50:
        return "Vel50";
    case VentilationUnitKind::VelOra:
        return "VelOra";
    case VentilationUnitKind::Unknown:
        break;
    }
    return "Unknow";
}

// Has to list every kind, since missingParameter_data builds its rows from this array; a kind left
// out here would go untested there.
const VentilationUnitKind allKinds[] = {VentilationUnitKind::Vel20, VentilationUnitKind::Vel30,
                                        VentilationUnitKind::Vel50, VentilationUnitKind::VelOra,
                                        VentilationUnitKind::Unknown};

// For Vel20 and VelOra this gives a product id that build() refuses when it is sent directly.
// Tests that use this helper therefore call parseVentilationUnitSnapshot and pass the kind along.
json snapshotFor(VentilationUnitKind kind) {
    return snapshot_fixture::unitSnapshot(productIdOf(kind));
}

// Goes the whole way, including the choice of type by product id. The default time keeps a fixture
// unit online; tests about the online state pass their own.
std::shared_ptr<VentilationUnit> build(const json &snapshot, const QDateTime &now = shortlyAfter) {
    return buildVentilationUnitFromSnapshot(snapshot, now);
}

// Turns the outcome of an action into a text, so that one QCOMPARE checks both that it threw and
// what it said. Exceptions of other types are not caught and travel on to the caller.
QString customExceptionText(const std::function<void()> &action) {
    try {
        action();
    } catch (const CustomException &e) {
        return e.message();
    }
    // The marker differs from any message expected below, so an action that does not throw makes
    // the comparison fail.
    return QStringLiteral("<no CustomException>");
}

// Builds the expected message for malformed data. The caller passes "null" for a header value that
// had not been read, or was absent, when the failure happened.
QString unexpectedText(const QString &identification, const QString &version) {
    return QStringLiteral("Unerwarteter Fehler beim Auslesen der Gerätedaten. Identifikation: ") +
           identification + QStringLiteral(", Softwareversion: ") + version;
}

} // namespace

// The slots run in the order declared here, and each _data slot supplies the rows for the test of
// the same name. The enumerator names in the rows are types of unit, while the numbers beside them
// are the product ids that lead to those types.
class TestSnapshotMapping : public QObject {
    Q_OBJECT

private slots:
    void completeVel50MapsEveryField();
    void typeSelection_data();
    void typeSelection();
    void unknownDirectProductFails_data();
    void unknownDirectProductFails();
    void missingParameter_data();
    void missingParameter();
    void missingParameterKeepsHeaderAndLoadsNoProgram();
    void malformedData_data();
    void malformedData();
    void vel50DebugLineOnFailure();
    void fehlerCode_data();
    void fehlerCode();
    void codeText_data();
    void codeText();
    void featureWord_data();
    void featureWord();
    void conversions_data();
    void conversions();
    void controlPanel_data();
    void controlPanel();
    void controlPanelFailure_data();
    void controlPanelFailure();
    void timeStampNormalisation_data();
    void timeStampNormalisation();
    void isOnline_data();
    void isOnline();
    void updateRateRules_data();
    void updateRateRules();
    void timeProgramsToLoad_data();
    void timeProgramsToLoad();
    void firmwareTest_data();
    void firmwareTest();
    void identification();
};

// Follows one complete snapshot into the object: header, derived state, then samples of the
// parameters. It uses the direct product 14675, so there must be no control panel.
void TestSnapshotMapping::completeVel50MapsEveryField() {
    const auto unit = build(snapshot_fixture::unitSnapshot(14675));
    QCOMPARE(unit->kind(), VentilationUnitKind::Vel50);
    QVERIFY(unit->isSupported);
    QCOMPARE(unit->guid, 4711);
    QCOMPARE(unit->softwareVersion, QStringLiteral("V1.33"));
    QCOMPARE(unit->productId, 14675);
    QCOMPARE(unit->serialNumber, QStringLiteral("SN-0815"));
    QCOMPARE(unit->identification, QStringLiteral("Vel-RT"));
    QCOMPARE(unit->timeStamp, snapshotTime);
    QCOMPARE(unit->updateRate, 5.0);
    // Holds because build() is given a time 60 seconds after the time stamp, well within the 5
    // minutes of the update rate.
    QVERIFY(unit->isOnline);
    QVERIFY(!unit->controlPanel);
    QVERIFY(!unit->deviceError);
    QCOMPARE(unit->minAppVersion, 100);

    // Spot checks across the table: name, kind-preserving values, addresses.
    QCOMPARE(unit->nameLueftung->toText(), QStringLiteral("Küche"));
    QCOMPARE(unit->nameLueftung->description, (Parameter{1000, 0}));
    QCOMPARE(unit->temperatureSupplyAir->toText(), QStringLiteral("19.0"));
    // The text "19.0" and the real kind belong together: a whole-numbered real must not be turned
    // into the integer 19.
    QVERIFY(unit->temperatureSupplyAir->isReal());
    // This field and the next have similar names but different values, 1450 and 1400, so reading
    // them from each other's parameter would be noticed.
    QCOMPARE(unit->rotationalExhaustSupplyAir->toText(), QStringLiteral("1450"));
    QCOMPARE(unit->rotationalSpeedSupplyAir->toText(), QStringLiteral("1400"));
    QCOMPARE(unit->temperatureAirInletDevice->toText(), QStringLiteral("8.25"));
    QCOMPARE(unit->vocValueHighLS3->toText(), QStringLiteral("1100"));
    QCOMPARE(unit->serviceContactTelefon->toText(), QStringLiteral("+49 000 000"));
    QCOMPARE(unit->serviceContactEmail->toText(), QStringLiteral("service@example.invalid"));
    QCOMPARE(unit->resetDevice->integerValue(), 7);
    // What counts for the programs is the parameter id in the description, not the value.
    // timeProgramsToLoad later expects these same ids, 1004 and 1005.
    QCOMPARE(unit->timeprogramParaId->description.paraId, 1004);
    QCOMPARE(unit->timeprogramDamperParaId->description.paraId, 1005);
    QCOMPARE(unit->stosslueftungRestdauer->toText(), QStringLiteral("0"));

    // The cast is valid because the kind was compared at the start, and a failed QCOMPARE would
    // have left the function before reaching this point.
    const auto &vel50 = static_cast<const Vel50 &>(*unit);
    QCOMPARE(vel50.temperatureOutdoorAir->toText(), QStringLiteral("7.5"));
    QCOMPARE(vel50.bypassSwitchingTemperature->toText(), QStringLiteral("23.0"));
    QCOMPARE(vel50.bypassState->description, (Parameter{1041, 0}));
    QVERIFY(bypassSwitchingTemperatureOf(*unit));
}

// Shows the two ways to a type: productId decides for a directly connected unit, LtProductId for
// one behind a panel. The last flag says whether the result may be used as a supported unit.
void TestSnapshotMapping::typeSelection_data() {
    QTest::addColumn<std::string>("snapshot");
    QTest::addColumn<VentilationUnitKind>("kind");
    QTest::addColumn<bool>("supported");

    QTest::newRow("14675 Vel50") << snapshot_fixture::unitSnapshot(14675).dump() << VentilationUnitKind::Vel50
                                 << true;
    QTest::newRow("14677 Vel30") << snapshot_fixture::unitSnapshot(14677).dump() << VentilationUnitKind::Vel30
                                 << true;
    QTest::newRow("panel 14682 Vel20")
        << snapshot_fixture::panelSnapshot(14682).dump() << VentilationUnitKind::Vel20 << true;
    // The extra arguments 3 and 54 are the high and low parts of the unit's firmware version, read
    // as "3.54".
    QTest::newRow("panel 14689 VelOra")
        << snapshot_fixture::panelSnapshot(14689, 3, 54).dump() << VentilationUnitKind::VelOra << true;
    QTest::newRow("panel 14675 Vel50")
        << snapshot_fixture::panelSnapshot(14675).dump() << VentilationUnitKind::Vel50 << true;
    QTest::newRow("panel 14677 Vel30")
        << snapshot_fixture::panelSnapshot(14677).dump() << VentilationUnitKind::Vel30 << true;
    // A complete snapshot of an unknown product behind the panel is still unsupported.
    QTest::newRow("panel unknown id")
        << snapshot_fixture::panelSnapshot(99999).dump() << VentilationUnitKind::Unknown << false;
}

void TestSnapshotMapping::typeSelection() {
    QFETCH(std::string, snapshot);
    QFETCH(VentilationUnitKind, kind);
    QFETCH(bool, supported);
    // The column holds the serialised snapshot, so it has to be parsed again before it can be
    // built.
    const auto unit = build(json::parse(snapshot));
    QCOMPARE(unit->kind(), kind);
    QCOMPARE(unit->isSupported, supported);
}

// Directly sent ids that have no type of their own, or are no usable id at all, must all end in
// the same message.
void TestSnapshotMapping::unknownDirectProductFails_data() {
    QTest::addColumn<std::string>("patch");
    // 14682 and 14689 are valid products, but only behind a panel; sent directly they count as
    // unknown.
    QTest::newRow("14682 sent directly")
        << std::string(R"([{"op":"replace","path":"/productId","value":14682}])");
    QTest::newRow("14689 sent directly")
        << std::string(R"([{"op":"replace","path":"/productId","value":14689}])");
    QTest::newRow("unknown id") << std::string(R"([{"op":"replace","path":"/productId","value":1}])");
    QTest::newRow("absent") << std::string(R"([{"op":"remove","path":"/productId"}])");
    // The digits are right, but a text is not converted to a number for this member.
    QTest::newRow("as text") << std::string(R"([{"op":"replace","path":"/productId","value":"14675"}])");
    // 2^40 does not fit into 32 bits and its low 32 bits are all zero, so a plain cut would read
    // it as 0. It has to be refused as an unknown product instead.
    QTest::newRow("2^40") << std::string(R"([{"op":"replace","path":"/productId","value":1099511627776}])");
}

void TestSnapshotMapping::unknownDirectProductFails() {
    QFETCH(std::string, patch);
    // Starts from a complete Vel50 snapshot, so the product id is the one thing that can cause the
    // failure.
    const json snapshot = patched(snapshot_fixture::unitSnapshot(14675), patch);
    QCOMPARE(customExceptionText([&] { build(snapshot); }),
             QStringLiteral("Unbekanntes Produkt. Möglicherweise ist ein App Update erforderlich."));
}

// Crosses the five kinds with all parameters of the fixture and adds one complete snapshot per
// kind. A parameter added to the fixture gets its rows automatically and counts as required unless
// the rule below exempts it.
void TestSnapshotMapping::missingParameter_data() {
    QTest::addColumn<VentilationUnitKind>("kind");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("supported");

    // What each type can do without, written out independently of the mapping code.
    const std::set<QString> notReadByVel20And30{QStringLiteral("TempAussenluft"),
                                                QStringLiteral("BypassSchaltTemp"),
                                                QStringLiteral("BypassZustand")};
    // Answers whether a kind stays supported without the named parameter. TempAussenluft, for
    // example, gives true for Vel30 and false for VelOra, and a name without a rule gives false.
    const auto canDoWithout = [&](VentilationUnitKind kind, const QString &name) {
        if (name == QLatin1String("StosslueftungRestdauer"))
            return true;
        // The error code is the one parameter where Vel20 and Vel30 are stricter than the rest:
        // they need it, while the other three kinds do without it.
        if (name == QLatin1String("FehlerCode"))
            return kind != VentilationUnitKind::Vel20 && kind != VentilationUnitKind::Vel30;
        if (kind == VentilationUnitKind::Vel20 || kind == VentilationUnitKind::Vel30)
            return notReadByVel20And30.count(name) > 0;
        return false;
    };
    const json parameters = snapshot_fixture::allParameters();
    for (const VentilationUnitKind kind : allKinds) {
        for (const auto &item : parameters.items()) {
            const QString name = QString::fromStdString(item.key());
            QTest::addRow("%s without %s", nameOf(kind), item.key().c_str())
                << kind << name << canDoWithout(kind, name);
        }
        // An empty name means that nothing is removed. The Unknown kind also counts as supported
        // here, because parseVentilationUnitSnapshot judges the parameters alone; typeSelection
        // expects the same kind to be unsupported when it comes from build().
        QTest::addRow("%s complete", nameOf(kind)) << kind << QString() << true;
    }
}

// Names the kind directly instead of using build(), since the kinds behind a panel and Unknown
// cannot be reached through their own product id.
void TestSnapshotMapping::missingParameter() {
    QFETCH(VentilationUnitKind, kind);
    QFETCH(QString, parameter);
    QFETCH(bool, supported);

    json snapshot = snapshotFor(kind);
    if (!parameter.isEmpty())
        snapshot["parameters"].erase(parameter.toStdString());
    // A missing parameter must not throw. The call returns a unit of the right kind, and the gap
    // shows in isSupported.
    const auto unit = parseVentilationUnitSnapshot(kind, snapshot, shortlyAfter);
    QCOMPARE(unit->kind(), kind);
    QCOMPARE(unit->isSupported, supported);

    // A null member counts as missing too.
    if (!parameter.isEmpty()) {
        // Starts from a fresh snapshot, because the parameter is already erased from the first
        // one. Here the key stays and its member is null.
        json withNull = snapshotFor(kind);
        withNull["parameters"][parameter.toStdString()] = nullptr;
        QCOMPARE(parseVentilationUnitSnapshot(kind, withNull, shortlyAfter)->isSupported, supported);
    }
}

// Pins down what is left of a unit whose reading stopped halfway: the header and the parameters
// before the gap are filled, the ones after it stay empty.
void TestSnapshotMapping::missingParameterKeepsHeaderAndLoadsNoProgram() {
    json snapshot = snapshot_fixture::unitSnapshot(14677);
    snapshot["parameters"].erase("DauerLuftstufe3");
    const auto unit = build(snapshot);
    QCOMPARE(unit->kind(), VentilationUnitKind::Vel30);
    QVERIFY(!unit->isSupported);
    QCOMPARE(unit->guid, 4711);
    QCOMPARE(unit->serialNumber, QStringLiteral("SN-0815"));
    QCOMPARE(unit->nameLueftung->toText(), QStringLiteral("Küche")); // read before the gap
    QVERIFY(!unit->resetDevice);                                     // after the gap
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const TimeProgramLoads loads = ::timeProgramsToLoad(*unit);
    QVERIFY(!loads.ventilationProgram && !loads.damperProgram);
    // The fixture's version V1.33 would be enough for a supported Vel30, so the answer comes from
    // isSupported being false.
    QVERIFY(isFirmwareUpdateNecessary(*unit));

    json noParameters = snapshot_fixture::unitSnapshot(14677);
    noParameters.erase("parameters");
    // Without the whole parameters object a direct unit is unsupported too; this is not treated as
    // malformed data.
    QVERIFY(!build(noParameters)->isSupported);

    // FehlerCode with no value stops a Vel30, not a Vel50.
    const std::string noValue = R"([{"op":"remove","path":"/parameters/FehlerCode/value"}])";
    // The parameter itself is still there, only its value is gone. For FehlerCode the Vel30 treats
    // that like a missing parameter, whereas the Vel50 goes on.
    QVERIFY(!build(patched(snapshot_fixture::unitSnapshot(14677), noValue))->isSupported);
    QVERIFY(build(patched(snapshot_fixture::unitSnapshot(14675), noValue))->isSupported);
    // Neither does MinAppVersion without a value.
    const std::string noVersion = R"([{"op":"remove","path":"/parameters/MinAppVersion/value"}])";
    // For MinAppVersion the lost value is enough to make even a Vel50 unsupported.
    QVERIFY(!build(patched(snapshot_fixture::unitSnapshot(14675), noVersion))->isSupported);
}

// Each row breaks one complete snapshot so that building has to throw. The expected message also
// reveals how far reading had come, through the identification and version it names.
void TestSnapshotMapping::malformedData_data() {
    QTest::addColumn<int>("productId");
    QTest::addColumn<std::string>("patch");
    QTest::addColumn<QString>("message");

    // The fixture has the same identification and version for 14677, which is why Vel30 rows below
    // expect this text as well.
    const QString vel50Text = unexpectedText(QStringLiteral("Vel-RT"), QStringLiteral("V1.33"));
    // Converts the raw patch to std::string, because the streamed type has to match the column
    // type exactly.
    const auto row = [](const char *name, int productId, const char *patch, const QString &message) {
        QTest::newRow(name) << productId << std::string(patch) << message;
    };
    // The header is read in the order guid, softwareVersion, productId, serialNumber,
    // identification: the message names what was read before the failure.
    const QString nothingRead = unexpectedText(QStringLiteral("null"), QStringLiteral("null"));
    row("guid as text", 14675, R"([{"op":"replace","path":"/guid","value":"4711"}])", nothingRead);
    // A real is refused even when it is a whole number: 4711.0 is not accepted in place of 4711.
    row("guid real", 14675, R"([{"op":"replace","path":"/guid","value":4711.0}])", nothingRead);
    // The value is 2^64 - 1, above the largest signed 64-bit number 9223372036854775807. It must
    // fail and not wrap round to -1.
    row("guid beyond 64 bits", 14675, R"([{"op":"replace","path":"/guid","value":18446744073709551615}])",
        nothingRead);
    // The version was read before the serial number and is named; the identification comes after
    // it and is still "null".
    row("serialNumber number", 14675, R"([{"op":"replace","path":"/serialNumber","value":5}])",
        unexpectedText(QStringLiteral("null"), QStringLiteral("V1.33")));
    row("identification number", 14677, R"([{"op":"replace","path":"/identification","value":5}])",
        unexpectedText(QStringLiteral("null"), QStringLiteral("V1.33")));
    row("identification absent, version wrong type", 14675,
        R"([{"op":"remove","path":"/identification"},{"op":"replace","path":"/softwareVersion","value":[1]}])",
        unexpectedText(QStringLiteral("null"), QStringLiteral("null")));
    // The header is read completely before the parameters, so the message has the identification,
    // and "null" stands for a version that was never sent.
    row("version absent, later failure", 14675,
        R"([{"op":"remove","path":"/softwareVersion"},{"op":"add","path":"/parameters/TempRaum/unit","value":1}])",
        unexpectedText(QStringLiteral("Vel-RT"), QStringLiteral("null")));
    row("parameters not an object", 14675, R"([{"op":"replace","path":"/parameters","value":[]}])",
        vel50Text);
    row("parameter not an object", 14675, R"([{"op":"replace","path":"/parameters/Betriebsart","value":1}])",
        vel50Text);
    row("value boolean", 14675, R"([{"op":"replace","path":"/parameters/Betriebsart/value","value":true}])",
        vel50Text);
    // A parameter that is present but lacks its description is malformed and throws, while a
    // parameter that is absent altogether makes the unit unsupported.
    row("description missing", 14675, R"([{"op":"remove","path":"/parameters/TempRaum/description"}])",
        vel50Text);
    row("description malformed", 14675,
        R"([{"op":"replace","path":"/parameters/TempRaum/description","value":"1000,0"}])", vel50Text);
    row("parameter timeStamp malformed", 14675,
        R"([{"op":"replace","path":"/parameters/TempRaum/timeStamp","value":"gestern"}])", vel50Text);
    row("parameter timeStamp missing", 14675, R"([{"op":"remove","path":"/parameters/TempRaum/timeStamp"}])",
        vel50Text);
    // This product id is not accepted directly, so the test names the kind VelOra for this row
    // itself.
    row("discarded parameter still checked", 14689,
        R"([{"op":"replace","path":"/parameters/TempAussenluft/description","value":"x"}])",
        unexpectedText(QStringLiteral("Vel-RT"), QStringLiteral("V1.33")));
    // StosslueftungRestdauer may be missing for every kind, but once it is present its members
    // must have the right types.
    row("optional parameter malformed", 14675,
        R"([{"op":"add","path":"/parameters/StosslueftungRestdauer/typ","value":3}])", vel50Text);
    row("MinAppVersion real", 14675,
        R"([{"op":"replace","path":"/parameters/MinAppVersion/value","value":207.5}])", vel50Text);
    row("MinAppVersion text", 14675,
        R"([{"op":"replace","path":"/parameters/MinAppVersion/value","value":"abc"}])", vel50Text);
    // Text is accepted for this parameter if it is an integer, but these twenty digits do not fit
    // into 64 bits.
    row("MinAppVersion beyond 64 bits", 14675,
        R"([{"op":"replace","path":"/parameters/MinAppVersion/value","value":"99999999999999999999"}])",
        vel50Text);
    // A real error code is refused even when whole. Zero is the exception: fehlerCode_data expects
    // 0.0 to mean no error.
    row("FehlerCode real", 14675, R"([{"op":"replace","path":"/parameters/FehlerCode/value","value":258.0}])",
        vel50Text);
    // Unlike MinAppVersion, whose missing value makes the unit unsupported, a feature word without
    // a value throws.
    row("FeatureWord without value", 14675, R"([{"op":"remove","path":"/parameters/FeatureWord/value"}])",
        vel50Text);
    row("FeatureWord null", 14677,
        R"([{"op":"replace","path":"/parameters/FeatureWord/value","value":null}])", vel50Text);
    // The remaining pause has to be a number; the text form that MinAppVersion and FehlerCode
    // accept is refused here.
    row("LueftungsPauseRestzeit text", 14675,
        R"([{"op":"replace","path":"/parameters/LueftungsPauseRestzeit/value","value":"1200"}])", vel50Text);
    // A Vel30 throws on a time stamp it cannot read, whereas a Vel50 drops such a text and carries
    // on, as timeStampNormalisation shows.
    row("Vel30 timeStamp malformed", 14677, R"([{"op":"replace","path":"/timeStamp","value":"10 Uhr"}])",
        vel50Text);
    row("Vel30 timeStamp number", 14677, R"([{"op":"replace","path":"/timeStamp","value":1}])", vel50Text);
}

void TestSnapshotMapping::malformedData() {
    QFETCH(int, productId);
    QFETCH(std::string, patch);
    QFETCH(QString, message);
    const json snapshot = patched(snapshot_fixture::unitSnapshot(productId), patch);
    // build() would stop at this id with the message for an unknown product and never reach the
    // broken parameter, so the kind is passed directly.
    if (productId == 14689) {
        QCOMPARE(customExceptionText([&] {
                     parseVentilationUnitSnapshot(VentilationUnitKind::VelOra, snapshot, shortlyAfter);
                 }),
                 message);
        return;
    }
    QCOMPARE(customExceptionText([&] { build(snapshot); }), message);
}

namespace {
// A Qt message handler is a plain function without a context of its own, so the lines it collects
// have to live at file scope.
QStringList capturedDebugLines;
// Keeps debug messages alone. Messages of other types are dropped while this handler is installed,
// because it does not pass them on.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtDebugMsg)
        capturedDebugLines.append(message);
}
} // namespace

// Breaks the guid of both direct types and compares the debug output: a Vel50 logs one line before
// the exception leaves, a Vel30 logs none.
void TestSnapshotMapping::vel50DebugLineOnFailure() {
    // Debug output of a category can be switched off by the logging rules; without this rule the
    // expected line might never reach the handler.
    QLoggingCategory::setFilterRules(QStringLiteral("vel.model.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    const std::string brokenGuid = R"([{"op":"replace","path":"/guid","value":"x"}])";
    capturedDebugLines.clear();
    QVERIFY_THROWS_EXCEPTION(CustomException,
                             build(patched(snapshot_fixture::unitSnapshot(14675), brokenGuid)));
    // The copy is taken before the list is cleared for the Vel30, so the two results stay
    // separate.
    const QStringList vel50Lines = capturedDebugLines;
    capturedDebugLines.clear();
    QVERIFY_THROWS_EXCEPTION(CustomException,
                             build(patched(snapshot_fixture::unitSnapshot(14677), brokenGuid)));
    const QStringList vel30Lines = capturedDebugLines;
    // Handler and rules are reset before the checks below, because a failing QCOMPARE or QVERIFY
    // leaves the function at once and would skip anything after it.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(vel50Lines.size(), 1);
    QVERIFY2(vel50Lines.first().startsWith(QStringLiteral("error1!")) && vel50Lines.first().contains(u"guid"),
             qPrintable(vel50Lines.first()));
    QVERIFY(vel30Lines.isEmpty());
}

// The value is written as JSON text, so a row can tell the number 0 from the real 0.0, the text
// "513" and null. The marker for absent texts is needed because an empty text is a result of its
// own.
void TestSnapshotMapping::fehlerCode_data() {
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("value"); // JSON text
    QTest::addColumn<bool>("hasError");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("codeText");    // "<none>" for absent
    QTest::addColumn<QString>("description"); // "<none>" for absent

    const QString none = QStringLiteral("<none>");
    QTest::newRow("Vel30 0") << 14677 << "0" << false << qint64(0) << none << none;
    // A code splits into a high and a low byte: 258 = 1 * 256 + 2 is shown as "1.2".
    QTest::newRow("Vel30 258") << 14677 << "258" << true << qint64(258) << "1.2"
                               << "Drehzahlfehler Ventilator Abluft";
    // 1793 = 7 * 256 + 1 has a code text that is present but empty. A Vel30 has no description for
    // it, a Vel50 has a general one.
    QTest::newRow("Vel30 1793") << 14677 << "1793" << true << qint64(1793) << "" << none;
    // 800 = 3 * 256 + 32 would be 3.32, which is not a known code. The unit still reports an
    // error, just without texts.
    QTest::newRow("Vel30 800") << 14677 << "800" << true << qint64(800) << none << none;
    QTest::newRow("Vel30 text 513") << 14677 << "\"513\"" << true << qint64(513) << "2.1"
                                    << "Allgemeiner Kommunikationsfehler (nicht definiert)";
    // The same code 513 has a different description on a Vel50 than on a Vel30, so the lookup has
    // to depend on the type.
    QTest::newRow("Vel50 513") << 14675 << "513" << true << qint64(513) << "2.1"
                               << "Kommunikationsfehler Bedieneinheit";
    QTest::newRow("Vel50 1793") << 14675 << "1793" << true << qint64(1793) << ""
                                << "Unbekannter Fehler aufgetreten";
    QTest::newRow("Vel50 3.21") << 14675 << "789" << true << qint64(789) << "3.21"
                                << "Bereichsüberschreitung Sensorelement T-NhrFrost";
    QTest::newRow("Vel50 negative") << 14675 << "-1" << true << qint64(-1) << none << none;
    // The largest signed 64-bit number must arrive unchanged in the error's code, though no text
    // belongs to it.
    QTest::newRow("Vel50 huge") << 14675 << "9223372036854775807" << true << qint64(9223372036854775807LL)
                                << none << none;
    QTest::newRow("Vel50 null") << 14675 << "null" << false << qint64(0) << none << none;
    // 0 means no error in any JSON kind.
    QTest::newRow("Vel50 real zero") << 14675 << "0.0" << false << qint64(0) << none << none;
    QTest::newRow("Vel30 real zero") << 14677 << "0.0" << false << qint64(0) << none << none;
}

void TestSnapshotMapping::fehlerCode() {
    QFETCH(int, productId);
    QFETCH(QString, value);
    QFETCH(bool, hasError);
    QFETCH(qint64, code);
    QFETCH(QString, codeText);
    QFETCH(QString, description);

    json snapshot = snapshot_fixture::unitSnapshot(productId);
    // Only the value is replaced; description and time stamp of the parameter stay intact, so the
    // row tests nothing but the value.
    snapshot["parameters"]["FehlerCode"]["value"] = json::parse(value.toStdString());
    const auto unit = build(snapshot);
    QVERIFY(unit->isSupported);
    QCOMPARE(bool(unit->deviceError), hasError);
    // Without an error there is no object to look into, and the accesses below would read an empty
    // optional.
    if (!hasError)
        return;
    QCOMPARE(unit->deviceError->code, code);
    // value_or keeps the absent text apart from the empty one, which a comparison with an empty
    // string could blur.
    QCOMPARE(unit->deviceError->codeText.value_or(QStringLiteral("<none>")), codeText);
    QCOMPARE(unit->deviceError->shortDescription.value_or(QStringLiteral("<none>")), description);
}

// Tests the code text without a snapshot, mostly at the edges of each group: the last known low
// byte and the one after it.
void TestSnapshotMapping::codeText_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text"); // "<none>" for absent
    const QString none = QStringLiteral("<none>");
    const auto row = [](qint64 code, const QString &text) {
        // The code itself names the row. The cast gives %lld exactly the type it asks for.
        QTest::addRow("%lld", static_cast<long long>(code)) << code << text;
    };
    // Here 0 has an empty code text, not an absent one, although a unit that reads 0 gets no error
    // object at all.
    row(0, "");
    row(1793, "");
    row(257, "1.1");
    row(256 + 6, "1.6");
    // Group 1 ends at 1.6, so 256 + 7 = 263 has no text; the numbering also starts at 1, as the
    // row for 256 shows.
    row(256 + 7, none);
    row(256, none); // 1.0
    row(2 * 256 + 6, "2.6");
    row(3 * 256 + 21, "3.21");
    row(3 * 256 + 22, none);
    row(4 * 256 + 2, "4.2");
    row(4 * 256 + 3, none);
    row(5 * 256 + 6, "5.6");
    row(6 * 256 + 1, "6.1");
    row(6 * 256 + 2, none);
    // In group 7 just 7.1, the code 1793 above, has a text, and that text is empty.
    row(7 * 256 + 2, none);
    row(800, none);
    row(-1, none);
    row(65536 + 257, none); // would read as 1.1 if the high byte were not checked
}

void TestSnapshotMapping::codeText() {
    QFETCH(qint64, code);
    QFETCH(QString, text);
    QCOMPARE(DeviceError::codeTextFor(code).value_or(QStringLiteral("<none>")), text);
}

// The flags are seven digits in the order named below, a 1 for each flag that is set; the word
// "error" stands for an expected exception.
void TestSnapshotMapping::featureWord_data() {
    QTest::addColumn<VentilationUnitKind>("kind");
    QTest::addColumn<QString>("value"); // JSON text
    // bypass, outdoorAir, voc, humidity, roomTemperature, offModeUnavailable, airDamper
    QTest::addColumn<QString>("flags");

    // 141 = 128 + 8 + 4 + 1 sets the bits 7, 3, 2 and 0. They stand for damper, humidity, VOC and
    // bypass, which gives 1011001.
    QTest::newRow("141") << VentilationUnitKind::Vel30 << "141"
                         << "1011001";
    // Bit 7 is set in this word too, but a Vel20 must ignore it, so the last digit turns to 0.
    QTest::newRow("141 Vel20 has no damper") << VentilationUnitKind::Vel20 << "141"
                                             << "1011000";
    QTest::newRow("0") << VentilationUnitKind::Vel50 << "0"
                       << "0000000";
    // 191 is 255 without bit 6, worth 64, so exactly the seven bits with a meaning are set.
    QTest::newRow("meaningful bits only") << VentilationUnitKind::Vel50 << "191"
                                          << "1111111";
    // 8000 = 7936 + 64, which is the bits 8 to 12 together with bit 6. They are allowed to be set
    // but must not switch any flag on.
    QTest::newRow("bits 6 and 8-12 mean nothing") << VentilationUnitKind::Vel50 << "8000"
                                                  << "0000000";
    // 8191 = 2^13 - 1 is the largest word that is accepted; 8192 further down is the first one
    // refused.
    QTest::newRow("8191") << VentilationUnitKind::VelOra << "8191"
                          << "1111111";
    // 50 = 32 + 16 + 2, so off mode unavailable, room temperature and outdoor air are set.
    QTest::newRow("bits 1, 4, 5") << VentilationUnitKind::Vel30 << "50"
                                  << "0100110";
    QTest::newRow("as text") << VentilationUnitKind::Vel30 << "\"141\""
                             << "1011001";
    QTest::newRow("-1") << VentilationUnitKind::Vel30 << "-1"
                        << "error";
    QTest::newRow("8192") << VentilationUnitKind::Vel30 << "8192"
                          << "error";
    // The low 32 bits of 2^40 are zero. Cut to an int, the word would look like a unit without
    // equipment, so it has to be refused instead.
    QTest::newRow("2^40") << VentilationUnitKind::Vel50 << "1099511627776"
                          << "error";
    // A real is not accepted as a bit word, even though 141.0 is whole.
    QTest::newRow("real") << VentilationUnitKind::Vel50 << "141.0"
                          << "error";
    QTest::newRow("1e300") << VentilationUnitKind::Vel50 << "1e300"
                           << "error";
    QTest::newRow("text not a number") << VentilationUnitKind::Vel50 << "\"viel\""
                                       << "error";
    // Present without a value the word cannot be trusted: malformed, not missing.
    QTest::newRow("no value") << VentilationUnitKind::Vel50 << "null"
                              << "error";
}

void TestSnapshotMapping::featureWord() {
    QFETCH(VentilationUnitKind, kind);
    QFETCH(QString, value);
    QFETCH(QString, flags);

    json snapshot = snapshotFor(kind);
    snapshot["parameters"]["FeatureWord"]["value"] = json::parse(value.toStdString());
    if (flags == QLatin1String("error")) {
        // The kind is passed directly, so a wrong product id cannot be the cause of this
        // exception.
        QVERIFY_THROWS_EXCEPTION(CustomException, parseVentilationUnitSnapshot(kind, snapshot, shortlyAfter));
        return;
    }
    const auto unit = parseVentilationUnitSnapshot(kind, snapshot, shortlyAfter);
    if (flags == QLatin1String("unsupported")) {
        QVERIFY(!unit->isSupported);
        return;
    }
    QVERIFY(unit->isSupported);
    // QString::number turns each bool into "0" or "1". The order has to match the comment at the
    // flags column, or a correct unit would fail.
    const QString actual = QString::number(unit->hasBypass) + QString::number(unit->hasOutdoorAirSensor) +
                           QString::number(unit->hasVocSensor) + QString::number(unit->hasHumiditySensor) +
                           QString::number(unit->hasRoomTemperatureSensor) +
                           QString::number(unit->offModeUnavailable) + QString::number(unit->hasAirDamper);
    QCOMPARE(actual, flags);
    // The word must also keep its original form. A JSON text is compared without its quotes, a
    // number with the digits written in the data row.
    QCOMPARE(unit->featureWord->toText(),
             QString::fromStdString(json::parse(value.toStdString()).is_string()
                                        ? json::parse(value.toStdString()).get<std::string>()
                                        : value.toStdString()));
}

// Covers two parameters that are changed while being read. Rows about the pause expect the
// fixture's minAppVersion of 100, which shows that it is left alone.
void TestSnapshotMapping::conversions_data() {
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value"); // JSON text
    QTest::addColumn<QString>("text");  // text form after reading
    QTest::addColumn<qint64>("minAppVersion");

    // The raw value is divided by 600: 1200 gives 2, 900 gives 1.5 and 60 gives 0.1.
    QTest::newRow("pause 1200 -> 2") << "LueftungsPauseRestzeit"
                                     << "1200"
                                     << "2.0" << qint64(100);
    QTest::newRow("pause 900 -> 1.5") << "LueftungsPauseRestzeit"
                                      << "900"
                                      << "1.5" << qint64(100);
    QTest::newRow("pause real") << "LueftungsPauseRestzeit"
                                << "60.0"
                                << "0.1" << qint64(100);
    // Without a value there is nothing to convert. The parameter exists, has no value, and the
    // unit stays supported.
    QTest::newRow("pause absent value") << "LueftungsPauseRestzeit"
                                        << "null"
                                        << "" << qint64(100);
    QTest::newRow("MinAppVersion integer") << "MinAppVersion"
                                           << "207"
                                           << "" << qint64(207);
    // MinAppVersion may come as a text if that text is an integer.
    QTest::newRow("MinAppVersion text") << "MinAppVersion"
                                        << "\"1100\""
                                        << "" << qint64(1100);
}

void TestSnapshotMapping::conversions() {
    QFETCH(QString, parameter);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(qint64, minAppVersion);

    json snapshot = snapshot_fixture::unitSnapshot(14677);
    snapshot["parameters"][parameter.toStdString()]["value"] = json::parse(value.toStdString());
    const auto unit = build(snapshot);
    QVERIFY(unit->isSupported);
    QCOMPARE(unit->minAppVersion, minAppVersion);
    // The text column has a meaning for the pause alone; the MinAppVersion rows leave it empty.
    if (parameter == QLatin1String("LueftungsPauseRestzeit")) {
        QCOMPARE(unit->lueftungPauseRestlaufzeit->toText(), text);
        QCOMPARE(unit->lueftungPauseRestlaufzeit->hasValue(), !text.isEmpty());
        if (!text.isEmpty())
            QVERIFY(unit->lueftungPauseRestlaufzeit->isReal());
    }
}

// Describes a unit behind a panel. The snapshot's header belongs to the panel, and product id,
// version and identification of the unit are replaced from the Lt parameters; the rows show what
// happens when some of these are missing.
void TestSnapshotMapping::controlPanel_data() {
    QTest::addColumn<int>("ltProductId");
    QTest::addColumn<std::string>("patch");
    QTest::addColumn<VentilationUnitKind>("kind");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("softwareVersion");
    QTest::addColumn<QString>("identification");
    QTest::addColumn<bool>("panelRead"); // the panel part was read completely
    QTest::addColumn<bool>("supported");

    const VentilationUnitKind vel20 = VentilationUnitKind::Vel20;
    QTest::newRow("Vel20 1.35") << 14682 << std::string() << vel20 << 14682 << "1.35"
                                << "Vel20" << true << true;
    QTest::newRow("VelOra 3.54") << 14689 << std::string() << VentilationUnitKind::VelOra << 14689 << "1.35"
                                 << "VelOra" << true << true;
    // An unknown id is still taken over as the product id, but it has no identification and the
    // unit is unsupported. The panel itself is read in full.
    QTest::newRow("unknown id") << 4242 << std::string() << VentilationUnitKind::Unknown << 4242 << "1.35"
                                << "" << true << false;
    // A missing firmware part keeps the new product id but the panel's version.
    QTest::newRow("no firmware high")
        << 14682 << std::string(R"([{"op":"remove","path":"/parameters/LtFirmwareVersionHigh"}])") << vel20
        << 14682 << "V1.44"
        << "Vel20" << true << true;
    // One part without a value is enough to keep the panel's version; no version is put together
    // from the remaining half.
    QTest::newRow("firmware low without value")
        << 14682 << std::string(R"([{"op":"remove","path":"/parameters/LtFirmwareVersionLow/value"}])")
        << vel20 << 14682 << "V1.44"
        << "Vel20" << true << true;
    // LtProductId without value: nothing is replaced and the unit is unknown.
    QTest::newRow("LtProductId without value")
        << 14682 << std::string(R"([{"op":"remove","path":"/parameters/LtProductId/value"}])")
        << VentilationUnitKind::Unknown << 14676 << "V1.44"
        << "PN-X2" << true << false;
    // DeviceResetLT missing: the panel part stops before anything is replaced and the
    // panel stays empty, but the type still follows LtProductId.
    QTest::newRow("no DeviceResetLT")
        << 14682 << std::string(R"([{"op":"remove","path":"/parameters/DeviceResetLT"}])") << vel20 << 14676
        << "V1.44"
        << "PN-X2" << false << true;
}

void TestSnapshotMapping::controlPanel() {
    QFETCH(int, ltProductId);
    QFETCH(std::string, patch);
    QFETCH(VentilationUnitKind, kind);
    QFETCH(int, productId);
    QFETCH(QString, softwareVersion);
    QFETCH(QString, identification);
    QFETCH(bool, panelRead);
    QFETCH(bool, supported);

    // The firmware parts are 1 and 35 for every row, so a replaced version reads "1.35" without
    // the leading V that the panel's version has.
    const auto unit = build(patched(snapshot_fixture::panelSnapshot(ltProductId, 1, 35), patch));
    QCOMPARE(unit->kind(), kind);
    QCOMPARE(unit->productId, productId);
    QCOMPARE(unit->softwareVersion, softwareVersion);
    QCOMPARE(unit->identification, identification);
    QCOMPARE(unit->serialNumber, QString());
    QCOMPARE(unit->isSupported, supported);
    // Has to come before the reference below, which would otherwise refer into an empty optional.
    QVERIFY(unit->controlPanel);
    const ControlPanelPNX2 &panel = *unit->controlPanel;
    if (panelRead) {
        // The panel keeps the header values as they were sent, while the unit's own were replaced,
        // so both objects must hold separate copies.
        QCOMPARE(panel.productId, 14676);
        QCOMPARE(panel.softwareVersion, QStringLiteral("V1.44"));
        QCOMPARE(panel.identification, QStringLiteral("PN-X2"));
        QCOMPARE(panel.guid, 4711);
        QCOMPARE(panel.deviceResetLT->integerValue(), 3);
        QCOMPARE(panel.deviceResetLT->description, (Parameter{900, 0}));
        QCOMPARE(panel.timeStamp, snapshotTime);
        QVERIFY(panel.isOnline);
        // Stays false even for a panel that was read completely, so this flag does not tell
        // whether the panel part succeeded.
        QVERIFY(!panel.isSupported);
    } else {
        // A panel part that stopped early leaves the panel object present but without the values;
        // code that uses a panel has to check its fields.
        QVERIFY(!panel.productId && !panel.deviceResetLT && !panel.identification);
    }
}

// Separates a panel snapshot that gives an empty unknown unit from one that throws. Among the
// messages, the header values show which part failed: the panel part, the Lt parameters or the
// unit part.
void TestSnapshotMapping::controlPanelFailure_data() {
    QTest::addColumn<std::string>("patch");
    QTest::addColumn<QString>("message"); // "" when the result is the empty unknown unit

    const QString panelText = unexpectedText(QStringLiteral("PN-X2"), QStringLiteral("V1.44"));
    const QString emptyPanelText = unexpectedText(QStringLiteral("null"), QStringLiteral("null"));
    // Here the whole parameter is missing and even the panel is dropped. With the parameter
    // present but its value missing, controlPanel expects the panel to be kept.
    QTest::newRow("no LtProductId") << std::string(R"([{"op":"remove","path":"/parameters/LtProductId"}])")
                                    << QString();
    QTest::newRow("no parameters") << std::string(R"([{"op":"remove","path":"/parameters"}])") << QString();
    QTest::newRow("LtProductId as text")
        << std::string(R"([{"op":"replace","path":"/parameters/LtProductId/value","value":"14682"}])")
        << panelText;
    // 2^40 does not fit into an int and must throw; a cut value would turn into another product
    // id.
    QTest::newRow("LtProductId beyond int")
        << std::string(R"([{"op":"replace","path":"/parameters/LtProductId/value","value":1099511627776}])")
        << panelText;
    QTest::newRow("LtProductId not an object")
        << std::string(R"([{"op":"replace","path":"/parameters/LtProductId","value":14682}])") << panelText;
    QTest::newRow("firmware part real")
        << std::string(R"([{"op":"replace","path":"/parameters/LtFirmwareVersionLow/value","value":35.5}])")
        << panelText;
    // The panel part failed before it was complete, so its texts are unknown.
    QTest::newRow("panel timeStamp missing")
        << std::string(R"([{"op":"remove","path":"/timeStamp"}])") << emptyPanelText;
    QTest::newRow("panel timeStamp malformed")
        << std::string(R"([{"op":"replace","path":"/timeStamp","value":"2024-13-01T00:00:00"}])")
        << emptyPanelText;
    QTest::newRow("panel updateRate missing")
        << std::string(R"([{"op":"remove","path":"/updateRate"}])") << emptyPanelText;
    // The panel wants the rate as a real, so the integer 5 fails where 5.0 would pass.
    QTest::newRow("panel updateRate integer")
        << std::string(R"([{"op":"replace","path":"/updateRate","value":5}])") << emptyPanelText;
    QTest::newRow("DeviceResetLT malformed")
        << std::string(R"([{"op":"replace","path":"/parameters/DeviceResetLT/description","value":""}])")
        << emptyPanelText;
    // A failure in the unit part names the unit's header values.
    QTest::newRow("unit part malformed")
        << std::string(R"([{"op":"replace","path":"/parameters/TempRaum/value","value":{}}])")
        << unexpectedText(QStringLiteral("PN-X2"), QStringLiteral("1.35"));
}

void TestSnapshotMapping::controlPanelFailure() {
    QFETCH(std::string, patch);
    QFETCH(QString, message);
    const json snapshot = patched(snapshot_fixture::panelSnapshot(14682, 1, 35), patch);
    if (message.isEmpty()) {
        const auto unit = build(snapshot);
        QCOMPARE(unit->kind(), VentilationUnitKind::Unknown);
        QVERIFY(!unit->isSupported);
        // The result carries nothing of the snapshot: no header, no panel and no parameter.
        QVERIFY(!unit->guid && !unit->productId && !unit->controlPanel && !unit->nameLueftung);
        QCOMPARE(unit->updateRate, 5.0);
        return;
    }
    QCOMPARE(customExceptionText([&] { build(snapshot); }), message);
}

// Defines which texts count as a time stamp and what they become: local time in whole seconds,
// with the clock reading taken as written. An invalid QDateTime marks a text that must be refused.
void TestSnapshotMapping::timeStampNormalisation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date-time text

    const QDate day(2024, 3, 1);
    const QDateTime ten(day, QTime(10, 0, 0));
    QTest::newRow("plain") << "2024-03-01T10:00:00" << ten;
    // The fraction is cut and not rounded, since .9999999 would otherwise give 10:00:01.
    QTest::newRow("fraction dropped") << "2024-03-01T10:00:00.9999999" << ten;
    QTest::newRow("UTC designation dropped") << "2024-03-01T10:00:00Z" << ten;
    // The reading stays 10:00. Applying the offset of five and a half hours would give 04:30 UTC,
    // a different moment.
    QTest::newRow("offset dropped, not applied") << "2024-03-01T10:00:00.5+05:30" << ten;
    QTest::newRow("negative offset") << "2024-03-01T10:00:00-0800" << ten;
    QTest::newRow("blank separator") << "2024-03-01 10:00:00" << ten;
    QTest::newRow("compact") << "20240301T100000" << ten;
    QTest::newRow("minutes only") << "2024-03-01T10:00" << ten;
    QTest::newRow("date only") << "2024-03-01" << QDateTime(day, QTime(0, 0));
    QTest::newRow("leap day") << "2024-02-29T23:59:59" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
    QTest::newRow("no leap day") << "2023-02-29T10:00:00" << QDateTime();
    QTest::newRow("month 13") << "2024-13-01T10:00:00" << QDateTime();
    // Refused, although 24:00 could be read as midnight of the next day; second 60 below is not
    // carried over either.
    QTest::newRow("hour 24") << "2024-03-01T24:00:00" << QDateTime();
    QTest::newRow("second 60") << "2024-03-01T10:00:60" << QDateTime();
    QTest::newRow("year 0") << "0000-01-01T10:00:00" << QDateTime();
    QTest::newRow("words") << "gestern" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("trailing text") << "2024-03-01T10:00:00 Uhr" << QDateTime();
    // An offset has no effect on the result, yet it must be a possible one, or the whole text is
    // refused.
    QTest::newRow("offset 99") << "2024-03-01T10:00:00+99:00" << QDateTime();
}

void TestSnapshotMapping::timeStampNormalisation() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    // Strict (Vel30): a broken text fails; lenient (Vel50): it is dropped.
    json snapshot = snapshot_fixture::unitSnapshot(14677);
    snapshot["timeStamp"] = text.toStdString();
    json lenient = snapshot_fixture::unitSnapshot(14675);
    lenient["timeStamp"] = text.toStdString();
    // For a refused text the two types part ways: the Vel30 throws, the Vel50 is built without a
    // time stamp.
    if (!expected.isValid()) {
        QVERIFY_THROWS_EXCEPTION(CustomException, build(snapshot));
        QCOMPARE(build(lenient)->timeStamp, std::nullopt);
        return;
    }
    const auto unit = build(snapshot);
    QCOMPARE(unit->timeStamp, expected);
    // QDateTime compares moments, so on a machine running in UTC a UTC value would pass the
    // comparison above. The time specification is therefore checked on its own.
    QCOMPARE(unit->timeStamp->timeSpec(), Qt::LocalTime);
    QCOMPARE(build(lenient)->timeStamp, expected);
}

// A unit is online up to and including its time stamp plus the whole minutes of its update rate.
// The time stamp is 10:00:00, so the rate 5 reaches to 10:05:00.
void TestSnapshotMapping::isOnline_data() {
    QTest::addColumn<double>("updateRate");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("online");

    QTest::newRow("5 at 10:05:00") << 5.0 << QTime(10, 5, 0) << true;
    QTest::newRow("5 at 10:05:01") << 5.0 << QTime(10, 5, 1) << false;
    // One millisecond past the limit already counts as offline.
    QTest::newRow("5 at 10:05:00.001") << 5.0 << QTime(10, 5, 0, 1) << false;
    // The fraction of a minute is dropped: 5.9 has the same limit as 5, and not 10:05:54.
    QTest::newRow("5.9 at 10:05:00") << 5.9 << QTime(10, 5, 0) << true;
    QTest::newRow("5.9 at 10:05:01") << 5.9 << QTime(10, 5, 1) << false;
    // A clock that runs behind the time stamp does not make a unit offline; there is no lower
    // bound.
    QTest::newRow("before the time stamp") << 5.0 << QTime(9, 0, 0) << true;
    QTest::newRow("0 at the time stamp") << 0.0 << QTime(10, 0, 0) << true;
    QTest::newRow("0 one second later") << 0.0 << QTime(10, 0, 1) << false;
    // The rate -5 moves the limit back to 9:55:00, so 9:56 is already too late.
    QTest::newRow("negative rate") << -5.0 << QTime(9, 56, 0) << false;
    // Far more minutes than an integer or a date can hold. The calculation must not overflow, and
    // the sign alone decides between online and offline.
    QTest::newRow("1e300") << 1e300 << QTime(23, 0, 0) << true;
    QTest::newRow("-1e300") << -1e300 << QTime(10, 0, 0) << false;
}

void TestSnapshotMapping::isOnline() {
    QFETCH(double, updateRate);
    QFETCH(QTime, now);
    QFETCH(bool, online);
    const QDateTime nowAt(snapshotTime.date(), now);
    QCOMPARE(computeIsOnline(snapshotTime, updateRate, nowAt), online);
    // Without a time stamp there is nothing to be late for, so the unit is online at any rate,
    // even at -1e300.
    QVERIFY(computeIsOnline(std::nullopt, updateRate, nowAt));

    // The same through a snapshot (a lenient type takes any number).
    json snapshot = snapshot_fixture::unitSnapshot(14675);
    // Uses a Vel50 because it accepts negative and very large rates as they are; the unit must
    // report the unchanged rate together with the state derived from it.
    snapshot["updateRate"] = updateRate;
    const auto unit = build(snapshot, nowAt);
    QCOMPARE(unit->updateRate, updateRate);
    QCOMPARE(unit->isOnline, online);
}

// A Vel30 wants the rate as a real and takes 0 when it is absent. A Vel50 takes any number and
// falls back to 5. A text fails for both.
void TestSnapshotMapping::updateRateRules_data() {
    QTest::addColumn<int>("productId");
    QTest::addColumn<std::string>("patch");
    QTest::addColumn<double>("updateRate"); // -1: CustomException
    QTest::addColumn<bool>("onlineAfterOneMinute");

    // The rate 0 puts the limit at the time stamp itself, so one minute later the unit is offline.
    QTest::newRow("Vel30 absent -> 0")
        << 14677 << std::string(R"([{"op":"remove","path":"/updateRate"}])") << 0.0 << false;
    QTest::newRow("Vel30 integer fails")
        << 14677 << std::string(R"([{"op":"replace","path":"/updateRate","value":5}])") << -1.0 << false;
    QTest::newRow("Vel30 text fails")
        << 14677 << std::string(R"([{"op":"replace","path":"/updateRate","value":"5.0"}])") << -1.0 << false;
    // The fallback of 5 minutes keeps the unit online after one minute, unlike the Vel30's 0.
    QTest::newRow("Vel50 absent -> 5")
        << 14675 << std::string(R"([{"op":"remove","path":"/updateRate"}])") << 5.0 << true;
    QTest::newRow("Vel50 integer") << 14675
                                   << std::string(R"([{"op":"replace","path":"/updateRate","value":2}])")
                                   << 2.0 << true;
    QTest::newRow("Vel50 text fails")
        << 14675 << std::string(R"([{"op":"replace","path":"/updateRate","value":"5"}])") << -1.0 << false;
    // The two raw strings join into one patch. The rate is 0 again, but without a time stamp the
    // unit counts as online.
    QTest::newRow("no time stamp is online") << 14677
                                             << std::string(R"([{"op":"remove","path":"/updateRate"},)"
                                                            R"({"op":"remove","path":"/timeStamp"}])")
                                             << 0.0 << true;
}

void TestSnapshotMapping::updateRateRules() {
    QFETCH(int, productId);
    QFETCH(std::string, patch);
    QFETCH(double, updateRate);
    QFETCH(bool, onlineAfterOneMinute);
    const json snapshot = patched(snapshot_fixture::unitSnapshot(productId), patch);
    // A negative number is the marker for an expected exception, so a row in this table cannot
    // test a negative rate.
    if (updateRate < 0) {
        QVERIFY_THROWS_EXCEPTION(CustomException, build(snapshot));
        return;
    }
    const auto unit = build(snapshot, shortlyAfter);
    QCOMPARE(unit->updateRate, updateRate);
    QCOMPARE(unit->isOnline, onlineAfterOneMinute);
}

// Expects the parameter ids of the programs to fetch: ventilation for any supported unit, damper
// only if the unit has one.
void TestSnapshotMapping::timeProgramsToLoad_data() {
    QTest::addColumn<std::string>("snapshot");
    QTest::addColumn<int>("ventilation"); // -1: none
    QTest::addColumn<int>("damper");

    json vel30 = snapshot_fixture::unitSnapshot(14677);
    // dump() fixes the text of this row now, so changing the feature word afterwards affects the
    // next row alone.
    QTest::newRow("Vel30 with damper") << vel30.dump() << 1004 << 1005;
    // 13 = 8 + 4 + 1 leaves out bit 7, so the unit has no air damper.
    vel30["parameters"]["FeatureWord"]["value"] = 13;
    QTest::newRow("Vel30 without damper") << vel30.dump() << 1004 << -1;
    // Follows from the feature word of a Vel20, where the damper bit is ignored.
    QTest::newRow("Vel20 never loads a damper program")
        << snapshot_fixture::panelSnapshot(14682).dump() << 1004 << -1;
    QTest::newRow("VelOra with damper")
        << snapshot_fixture::panelSnapshot(14689, 3, 54).dump() << 1004 << 1005;
    QTest::newRow("unknown unit loads nothing") << snapshot_fixture::panelSnapshot(4242).dump() << -1 << -1;
    json incomplete = snapshot_fixture::unitSnapshot(14675);
    // A single required parameter is taken out. The unit is then unsupported and must not load a
    // program, even if the program's id was read.
    incomplete["parameters"].erase("ResetDevice");
    QTest::newRow("unsupported loads nothing") << incomplete.dump() << -1 << -1;
}

void TestSnapshotMapping::timeProgramsToLoad() {
    QFETCH(std::string, snapshot);
    QFETCH(int, ventilation);
    QFETCH(int, damper);
    const TimeProgramLoads loads = ::timeProgramsToLoad(*build(json::parse(snapshot)));
    // An absent program becomes -1, the same marker that the data rows use.
    QCOMPARE(loads.ventilationProgram.value_or(-1), ventilation);
    QCOMPARE(loads.damperProgram.value_or(-1), damper);
}

// Versions are compared as numbers without their dot. The lowest that need no update are 127 for
// Vel50, 133 for Vel30, 135 for Vel20 and 354 for VelOra; a panel must have 144, or 121 in front
// of a Vel50.
void TestSnapshotMapping::firmwareTest_data() {
    QTest::addColumn<VentilationUnitKind>("kind");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("panelProductId"); // 0: no panel
    QTest::addColumn<QString>("panelVersion");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("updateNecessary");

    using K = VentilationUnitKind;
    const QString none;
    QTest::newRow("Vel50 V1.26") << K::Vel50 << 14675 << "V1.26" << 0 << none << true << true;
    QTest::newRow("Vel50 V1.27") << K::Vel50 << 14675 << "V1.27" << 0 << none << true << false;
    // The version would be high enough, but an unsupported unit always asks for an update.
    QTest::newRow("Vel50 unsupported") << K::Vel50 << 14675 << "V1.27" << 0 << none << false << true;
    // A version without a readable number counts as outdated, and so does an absent one.
    QTest::newRow("Vel50 version unreadable") << K::Vel50 << 14675 << "beta" << 0 << none << true << true;
    QTest::newRow("Vel50 version absent") << K::Vel50 << 14675 << "<absent>" << 0 << none << true << true;
    QTest::newRow("Vel30 V1.32") << K::Vel30 << 14677 << "V1.32" << 0 << none << true << true;
    QTest::newRow("Vel30 V1.33") << K::Vel30 << 14677 << "V1.33" << 0 << none << true << false;
    // The digits are simply joined, so V2.0 becomes 20 and is less than 133, although it looks
    // newer.
    QTest::newRow("Vel30 V2.0 reads as 20") << K::Vel30 << 14677 << "V2.0" << 0 << none << true << true;
    QTest::newRow("Vel20 1.35 panel V1.44")
        << K::Vel20 << 14682 << "1.35" << 14676 << "V1.44" << true << false;
    QTest::newRow("Vel20 1.34") << K::Vel20 << 14682 << "1.34" << 14676 << "V1.44" << true << true;
    QTest::newRow("Vel20 panel V1.43") << K::Vel20 << 14682 << "1.35" << 14676 << "V1.43" << true << true;
    QTest::newRow("VelOra 3.54") << K::VelOra << 14689 << "3.54" << 14676 << "V1.44" << true << false;
    QTest::newRow("VelOra 3.53") << K::VelOra << 14689 << "3.53" << 14676 << "V1.44" << true << true;
    // For this type the panel's limit is 121; the same panel version in front of a Vel20 would ask
    // for an update.
    QTest::newRow("Vel50 behind panel V1.21")
        << K::Vel50 << 14675 << "1.27" << 14676 << "V1.21" << true << false;
    QTest::newRow("Vel50 behind panel V1.20")
        << K::Vel50 << 14675 << "1.27" << 14676 << "V1.20" << true << true;
    QTest::newRow("Vel50 behind panel, own 1.26")
        << K::Vel50 << 14675 << "1.26" << 14676 << "V1.44" << true << true;
    // The panel object exists but has no product id, so even the old version 1.0 of the unit does
    // not lead to an update.
    QTest::newRow("empty panel: rules 3-5 do not apply")
        << K::Vel20 << 14682 << "1.0" << -1 << none << true << false;
}

void TestSnapshotMapping::firmwareTest() {
    QFETCH(VentilationUnitKind, kind);
    QFETCH(int, productId);
    QFETCH(QString, version);
    QFETCH(int, panelProductId);
    QFETCH(QString, panelVersion);
    QFETCH(bool, supported);
    QFETCH(bool, updateNecessary);

    // The unit is put together by hand, without a snapshot, so each row controls exactly the
    // fields that the firmware check looks at.
    auto unit = makeVentilationUnit(kind);
    unit->productId = productId;
    // The placeholder text leaves the version unset, which differs from a version that is present
    // but unreadable.
    if (version != QLatin1String("<absent>"))
        unit->softwareVersion = version;
    unit->isSupported = supported;
    // Three cases: 0 leaves the unit without a panel, a positive id gives a filled panel, and -1
    // gives a panel whose fields are all unset.
    if (panelProductId != 0) {
        ControlPanelPNX2 panel;
        if (panelProductId > 0) {
            panel.productId = panelProductId;
            panel.softwareVersion = panelVersion;
        }
        unit->controlPanel = panel;
    }
    QCOMPARE(isFirmwareUpdateNecessary(*unit), updateNecessary);
}

void TestSnapshotMapping::identification() {
    // The identification is not the name of the kind: 14675 becomes a Vel50 but is called
    // "Vel-RT".
    QCOMPARE(getIdentificationByProductId(14675), QStringLiteral("Vel-RT"));
    QCOMPARE(getIdentificationByProductId(14677), QStringLiteral("Vel30"));
    QCOMPARE(getIdentificationByProductId(14676), QStringLiteral("PN-X2"));
    QCOMPARE(getIdentificationByProductId(14682), QStringLiteral("Vel20"));
    QCOMPARE(getIdentificationByProductId(14689), QStringLiteral("VelOra"));
    // An unknown id and an absent one both give an empty text instead of an exception.
    QCOMPARE(getIdentificationByProductId(1), QString());
    QCOMPARE(getIdentificationByProductId(std::optional<int>()), QString());
    for (int id : {14675, 14677, 14676, 14682, 14689})
        QVERIFY(checkIfProductIdIsKnown(id));
    // 14678 lies right next to the known 14677, so a check by range instead of by single ids would
    // be noticed.
    QVERIFY(!checkIfProductIdIsKnown(14678));
    QVERIFY(!checkIfProductIdIsKnown(0));
    QCOMPARE(firmwareVersionNumber(QStringLiteral("V1.27")), 127);
    // A number too long for an int gives no version at all; a wrapped value could pass as new
    // enough in the firmware check.
    QCOMPARE(firmwareVersionNumber(QStringLiteral("V99999999999999999999")), std::nullopt);
}

// No test here needs a window, so the guiless main with its QCoreApplication is enough. The moc
// include below supplies the meta-object code for the class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSnapshotMapping)
#include "tst_snapshot_mapping.moc"

/*
 * Turns the decoded JSON of a snapshot into a typed ventilation unit, choosing the type by product
 * id. Direct units go straight to parseUnit; a panel snapshot first yields the panel and header
 * overrides, then the unit behind it is parsed from the same JSON. The header is read before the
 * parameters, because error texts and error codes depend on it, and the parameters then follow a
 * table with one rule per unit kind. A missing required parameter ends the read with a partly
 * filled, unsupported unit, while malformed data ends as CustomException. The functions at the end
 * work on the finished unit and decide about time programs, online state and firmware age.
 */
#include "model/snapshot_mapping.h"

#include "controller/error_handling.h"
#include "exceptions/exceptions.h"
#include "foundation/constants.h"
#include "model/date_time_text.h"
#include "model/json_fields.h"
#include "model/malformed_data_error.h"
#include "model/model_logging.h"
#include "model/number_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace fields = vel::json_fields;
using nlohmann::json;

namespace {

// These ids are compared with the snapshot's "productId" and, behind a panel, with "LtProductId".
// The same constants select the unit type, the display name and the firmware limits, so a new
// product needs an entry in each of those places.
constexpr int vel50ProductId = 14675;
constexpr int vel30ProductId = 14677;
constexpr int controlPanelProductId = 14676;
constexpr int vel20ProductId = 14682;
constexpr int velOraProductId = 14689;

// The equipment word has 13 meaningful bit positions.
constexpr qint64 featureWordLimit = qint64(1) << 13;

const QString unknownProductText =
    QStringLiteral("Unbekanntes Produkt. Möglicherweise ist ein App Update erforderlich.");

// Works on a board that was only partly read: whatever had not been reached when the failure came
// appears as "null" in the text.
QString unexpectedDataText(const Board &board) {
    return QStringLiteral("Unerwarteter Fehler beim Auslesen der Gerätedaten. Identifikation: ") +
           board.identification.value_or(QStringLiteral("null")) + QStringLiteral(", Softwareversion: ") +
           board.softwareVersion.value_or(QStringLiteral("null"));
}

// Header values that a control panel snapshot replaces for the unit behind it.
struct HeaderOverrides {
    // An empty member means "no replacement", so readHeader falls back to the snapshot's own value
    // for that member alone.
    std::optional<int> productId;
    std::optional<QString> softwareVersion;
};

// Decides how parseUnitInto treats "timeStamp" and "updateRate": for these two kinds a wrong form
// is malformed data, for the others more forms are accepted.
bool strictHeader(VentilationUnitKind kind) {
    return kind == VentilationUnitKind::Vel20 || kind == VentilationUnitKind::Vel30;
}

// Out-of-range values give nullopt instead of being cut down to 32 bits, so 3000000000 can't turn
// into some other product id.
std::optional<int> toInt(std::optional<qint64> value) {
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

void readHeader(Board &board, const json &snapshot, const HeaderOverrides &overrides) {
    board.guid = fields::optionalInt64(snapshot, "guid");
    // When an override is set, the snapshot's own member is not read at all, so its type is not
    // checked either.
    board.softwareVersion = overrides.softwareVersion ? overrides.softwareVersion
                                                      : fields::optionalString(snapshot, "softwareVersion");
    board.productId = overrides.productId ? overrides.productId : fields::optionalInt(snapshot, "productId");
    board.serialNumber = fields::optionalString(snapshot, "serialNumber");
    board.identification = fields::optionalString(snapshot, "identification");
}

// Absent and unreadable are kept apart: no "timeStamp" gives nullopt, but a text that doesn't
// parse throws.
std::optional<QDateTime> readStrictTimeStamp(const json &snapshot) {
    const auto text = fields::optionalString(snapshot, "timeStamp");
    if (!text)
        return std::nullopt;
    auto parsed = vel::parseSnapshotDateTime(*text);
    if (!parsed)
        throw MalformedDataError(QStringLiteral("\"timeStamp\" ist kein Zeitpunkt"));
    return parsed;
}

// Anything but a string counts as absent here, and a text that can't be parsed gives no time stamp
// instead of an error. computeIsOnline then treats the unit as online.
std::optional<QDateTime> readLenientTimeStamp(const json &snapshot) {
    const json *value = fields::member(snapshot, "timeStamp");
    if (!value || !value->is_string())
        return std::nullopt;
    return vel::parseSnapshotDateTime(fields::textOf(*value));
}

// Strict readers want a JSON number in floating-point form; lenient ones any number.
std::optional<double> readUpdateRate(const json &snapshot, bool strict) {
    const json *value = fields::member(snapshot, "updateRate");
    if (!value)
        return std::nullopt;
    // The JSON library keeps integers and floating-point numbers apart, so a strict reader accepts
    // 5.0 but rejects 5.
    if (strict ? !value->is_number_float() : !value->is_number())
        throw MalformedDataError(QStringLiteral("\"updateRate\" hat den falschen Typ"));
    return value->get<double>();
}

// Being noreturn, it lets callers go on using a pointer or value after their check without a
// return of their own. The name is usually known by then, because "NameLueftung" is the first row
// of the table.
[[noreturn]] void parameterMissing(const VentilationUnit &unit) {
    throw SnapshotParameterMissingException(unit.nameLueftung ? unit.nameLueftung->toText() : QString());
}

// The rule is looked up per parameter and unit kind. Only Required and Discarded make an absent
// parameter stop the parse.
enum class Rule : unsigned char {
    Skip,      // not read
    Required,  // read; missing stops the parse
    Optional,  // read when present
    Discarded, // must be present, value not kept
};

// Index of a kind in the rule arrays below.
constexpr std::size_t column(VentilationUnitKind kind) {
    return std::size_t(kind);
}
// Checks the two ends of the enum against the rule arrays. The three kinds between them must also
// stay in the order Vel30, Vel50, VelOra, or units would be read by another kind's rules.
static_assert(column(VentilationUnitKind::Vel20) == 0 && column(VentilationUnitKind::Unknown) == 4);

// Marks rows whose value needs a check, a conversion or a destination that a plain member pointer
// of the base class doesn't give. Each marker has its case in the switch of readParameters.
enum class Special : unsigned char {
    None,
    FehlerCode,
    FeatureWord,
    MinAppVersion,
    PauseRemainingTime,
    OutdoorAirTemperature,
    BypassSwitchingTemperature,
    BypassState,
};

// A row may have a special step, a field or both. With both, as for "FeatureWord", the special
// step runs first and the variable is then stored in the field; without a field, the special step
// has to store the result itself.
struct MappingRow {
    const char *parameter;
    std::array<Rule, 5> rules; // Vel20, Vel30, Vel50, VelOra, UnknowVentilationUnit
    std::optional<Variable> VentilationUnit::*field = nullptr;
    Special special = Special::None;
};

constexpr Rule R = Rule::Required;
constexpr Rule O = Rule::Optional;
constexpr Rule D = Rule::Discarded;
constexpr Rule X = Rule::Skip;
constexpr std::array<Rule, 5> allRequired{R, R, R, R, R};

using VU = VentilationUnit;

// The parameters in the order in which they are read.
const MappingRow mappingRows[] = {
    {"NameLueftung", allRequired, &VU::nameLueftung},
    {"UnitName", allRequired, &VU::unitName},
    {"FehlerCode", {R, R, O, O, X}, nullptr, Special::FehlerCode},
    {"FeatureWord", allRequired, &VU::featureWord, Special::FeatureWord},
    {"ZeitprogramString1", allRequired, &VU::timeprogramParaId},
    {"ZeitprogramKlappeString1", allRequired, &VU::timeprogramDamperParaId},
    {"MinAppVersion", allRequired, nullptr, Special::MinAppVersion},
    {"Betriebsart", allRequired, &VU::operationMode},
    {"TempAbluft", allRequired, &VU::temperatureExhaustAir},
    {"TempZuluft", allRequired, &VU::temperatureSupplyAir},
    {"TempLufteintritt", allRequired, &VU::temperatureAirInletDevice},
    {"TempAussenluft", {X, X, R, D, D}, nullptr, Special::OutdoorAirTemperature},
    {"Luftklappe", allRequired, &VU::airDamperState},
    {"AktLuftstufe", allRequired, &VU::ventilationLevel},
    {"LuftstufeAnwahl", allRequired, &VU::setVentilationLevel},
    {"DrehzahlVentilatorAbluft", allRequired, &VU::rotationalExhaustSupplyAir},
    {"DrehzahlVentilatorZuluft", allRequired, &VU::rotationalSpeedSupplyAir},
    {"FilterStandzeitGeraet", allRequired, &VU::filterLife},
    {"RestlaufzeitFilterGeraet", allRequired, &VU::remainingTermFilter},
    {"FilterWechselGeraet", allRequired, &VU::changeFilter},
    {"FilterMeldungGeraet", allRequired, &VU::filterMessage},
    {"TempRaum", allRequired, &VU::temperatureRoom},
    {"VocWert", allRequired, &VU::vocValueInternal},
    {"RfWert", allRequired, &VU::internalRelativeAirHumidity},
    {"SollTempRaum", allRequired, &VU::targetRoomTemperature},
    {"SensorEmpfindlichkeit", allRequired, &VU::sensorSensivity},
    {"VocEmpfindlichkeitGeringLS1", allRequired, &VU::vocValueLowLS1},
    {"VocEmpfindlichkeitGeringLS2", allRequired, &VU::vocValueLowLS2},
    {"VocEmpfindlichkeitGeringLS3", allRequired, &VU::vocValueLowLS3},
    {"VocEmpfindlichkeitMittelLS1", allRequired, &VU::vocValueMiddleLS1},
    {"VocEmpfindlichkeitMittelLS2", allRequired, &VU::vocValueMiddleLS2},
    {"VocEmpfindlichkeitMittelLS3", allRequired, &VU::vocValueMiddleLS3},
    {"VocEmpfindlichkeitHochLS1", allRequired, &VU::vocValueHighLS1},
    {"VocEmpfindlichkeitHochLS2", allRequired, &VU::vocValueHighLS2},
    {"VocEmpfindlichkeitHochLS3", allRequired, &VU::vocValueHighLS3},
    {"GrenzwertRelativeFeuchteLS2", allRequired, &VU::humidityLimitLS2},
    {"GrenzwertRelativeFeuchteLS3", allRequired, &VU::humidityLimitLS3},
    {"LuftstufenVerschiebungLS1", allRequired, &VU::airLevelShiftLS1},
    {"LuftstufenVerschiebungLS2", allRequired, &VU::airLevelShiftLS2},
    {"DauerLuftstufe3", allRequired, &VU::continuousVentilationLevelLS3},
    {"BypassSchaltTemp", {X, X, R, R, D}, nullptr, Special::BypassSwitchingTemperature},
    {"BypassZustand", {X, X, R, R, D}, nullptr, Special::BypassState},
    {"ServiceKontaktBezeichnung", allRequired, &VU::serviceContact},
    {"ServiceKontaktEmail", allRequired, &VU::serviceContactEmail},
    {"ServiceKontaktTelefon", allRequired, &VU::serviceContactTelefon},
    {"LueftungsPause", allRequired, &VU::lueftungPause},
    {"LueftungsPauseRestzeit", allRequired, &VU::lueftungPauseRestlaufzeit, Special::PauseRemainingTime},
    {"ResetDevice", allRequired, &VU::resetDevice},
    {"StosslueftungAktiv", allRequired, &VU::isVentilationLevelLS3Active},
    {"StosslueftungRestdauer", {O, O, O, O, O}, &VU::stosslueftungRestdauer},
};

// An integer read from the value's text form; an absent value counts as a missing parameter.
qint64 requiredInteger(const VentilationUnit &unit, const Variable &variable, const char *parameter) {
    // A parameter that is present but has no value leads to an unsupported unit, whereas a value
    // that is no integer, checked next, fails the whole parse.
    if (!variable.hasValue())
        parameterMissing(unit);
    const auto number = variable.toDecimalInteger();
    if (!number)
        throw MalformedDataError(QStringLiteral("\"%1\" ist keine ganze Zahl").arg(QLatin1String(parameter)));
    return *number;
}

// An absent value stops the parse only where the rule is Required (Vel20 and Vel30). For Vel50 and
// VelOra it leaves deviceError unset, the same result as code 0.
void readFehlerCode(VentilationUnit &unit, const Variable &variable, Rule rule) {
    if (!variable.hasValue()) {
        if (rule == Rule::Required)
            parameterMissing(unit);
        return;
    }
    // 0 means no error, whatever its JSON kind (a real 0.0 included).
    if (variable.numberValue() == 0.0)
        return;
    // Values that the numeric comparison above did not recognise as zero are read as an integer,
    // and a 0 found this way also means no error.
    const qint64 code = requiredInteger(unit, variable, "FehlerCode");
    if (code == 0)
        return;
    // The description depends on the product as well as the code, so the header, with any panel
    // override, must have been read before. Without a product id, 0 is passed.
    unit.deviceError = DeviceError{code, DeviceError::codeTextFor(code),
                                   ErrorHandling::getShortErrorDescription(unit.productId.value_or(0), code)};
}

void readFeatureWord(VentilationUnit &unit, const Variable &variable) {
    // The equipment word decides what the app may offer: present without a value it
    // cannot be trusted, so it is malformed data rather than a missing parameter.
    if (!variable.hasValue())
        throw MalformedDataError(QStringLiteral("\"FeatureWord\" hat keinen Wert"));
    const qint64 word = requiredInteger(unit, variable, "FeatureWord");
    // Negative or wider words cannot come from a unit: reading them bit by bit
    // would invent equipment, so they count as malformed data.
    if (word < 0 || word >= featureWordLimit)
        throw MalformedDataError(QStringLiteral("\"FeatureWord\" liegt außerhalb von 13 Bit"));
    // The shift binds tighter than the mask, so this tests bit n alone. For the word 133 (128 + 4
    // + 1), bits 0, 2 and 7 are set: bypass, VOC sensor and, except on a Vel20, air damper.
    const auto bit = [word](int n) { return (word >> n & 1) != 0; };
    unit.hasBypass = bit(0);
    unit.hasOutdoorAirSensor = bit(1);
    unit.hasVocSensor = bit(2);
    unit.hasHumiditySensor = bit(3);
    unit.hasRoomTemperatureSensor = bit(4);
    // This bit has the opposite sense to its neighbours: when set, it takes something away instead
    // of reporting equipment.
    unit.offModeUnavailable = bit(5);
    // On a Vel20 the bit is ignored, so hasAirDamper stays false there whatever the word says.
    unit.hasAirDamper = unit.kind() != VentilationUnitKind::Vel20 && bit(7);
}

// The unit reports tenths of seconds; the app shows minutes.
void convertPauseRemainingTime(Variable &variable) {
    // A variable without a value is left as it is and still stored; only a value that is not
    // numeric is malformed.
    if (!variable.hasValue())
        return;
    const auto number = variable.numberValue();
    if (!number)
        throw MalformedDataError(QStringLiteral("\"LueftungsPauseRestzeit\" ist keine Zahl"));
    // One minute is 600 tenths of a second, so 9000 becomes 15. The variable is changed in place
    // and must pass through here exactly once, before it is moved into its field.
    variable.setReal(*number / 600);
}

// Expects the header to be filled already. Fields set before an exception keep their values, which
// is why an unsupported unit can still show its name and its first readings.
void readParameters(VentilationUnit &unit, const json &snapshot) {
    const json *parameters = fields::member(snapshot, "parameters");
    if (!parameters)
        parameterMissing(unit);
    if (!parameters->is_object())
        throw MalformedDataError(QStringLiteral("\"parameters\" ist kein JSON-Objekt"));

    const std::size_t kindColumn = column(unit.kind());
    // Table order decides how much of an incomplete snapshot survives: rows before the first
    // missing parameter are stored, later ones are never looked at.
    for (const MappingRow &row : mappingRows) {
        const Rule rule = row.rules[kindColumn];
        if (rule == Rule::Skip)
            continue;
        const json *member = fields::member(*parameters, row.parameter);
        if (!member) {
            if (rule == Rule::Optional)
                continue;
            parameterMissing(unit);
        }
        // Built before the Discarded check, so content that fromJson rejects also fails the parse
        // for parameters whose value is thrown away.
        Variable variable = Variable::fromJson(*member);
        if (rule == Rule::Discarded)
            continue;

        switch (row.special) {
        case Special::None:
            break;
        case Special::FehlerCode:
            readFehlerCode(unit, variable, rule);
            break;
        case Special::FeatureWord:
            readFeatureWord(unit, variable);
            break;
        case Special::MinAppVersion:
            // Stored as a plain integer instead of a Variable, so the row has no field, and a
            // member without a value counts as missing.
            unit.minAppVersion = requiredInteger(unit, variable, row.parameter);
            break;
        case Special::PauseRemainingTime:
            convertPauseRemainingTime(variable);
            break;
        case Special::OutdoorAirTemperature:
            // The target exists only in the derived type, so the kind must be checked before the
            // downcast. The table marks this parameter Required for Vel50 alone.
            if (unit.kind() == VentilationUnitKind::Vel50)
                static_cast<Vel50 &>(unit).temperatureOutdoorAir = std::move(variable);
            break;
        case Special::BypassSwitchingTemperature:
            // The helper gives a pointer to the member of the concrete type; when it is null, the
            // value is dropped.
            if (auto *target = bypassSwitchingTemperatureOf(unit))
                *target = std::move(variable);
            break;
        case Special::BypassState:
            if (auto *target = bypassStateOf(unit))
                *target = std::move(variable);
            break;
        }
        // Must come after the switch, because the special steps read or convert the variable that
        // is moved away here.
        if (row.field)
            unit.*row.field = std::move(variable);
    }
}

// The order matters: the header comes first so that a later failure can name the device, and the
// online state needs both time stamp and update rate. isSupported is set last, when every required
// parameter has been read.
void parseUnitInto(VentilationUnit &unit, const json &snapshot, const QDateTime &now,
                   const HeaderOverrides &overrides) {
    const bool strict = strictHeader(unit.kind());
    readHeader(unit, snapshot, overrides);
    unit.timeStamp = strict ? readStrictTimeStamp(snapshot) : readLenientTimeStamp(snapshot);
    // A missing rate becomes 0 minutes for strict kinds, so any time stamp in the past counts as
    // offline, and 5 minutes for the others.
    unit.updateRate = readUpdateRate(snapshot, strict).value_or(strict ? 0.0 : 5.0);
    unit.isOnline = computeIsOnline(unit.timeStamp, unit.updateRate, now);
    readParameters(unit, snapshot);
    unit.isSupported = true;
}

std::shared_ptr<VentilationUnit> parseUnit(VentilationUnitKind kind, const json &snapshot,
                                           const QDateTime &now, const HeaderOverrides &overrides) {
    // Created outside the try block so that both handlers can still reach the partly filled unit,
    // one to return it and the other to quote its header in the error text.
    auto unit = makeVentilationUnit(kind);
    try {
        parseUnitInto(*unit, snapshot, now, overrides);
    } catch (const SnapshotParameterMissingException &) {
        // An incomplete snapshot is not an error: the unit shows as needing an update.
        unit->isSupported = false;
    } catch (const std::exception &failure) {
        // The cause is logged here because the exception thrown next carries only the general
        // text. With the category disabled, the message is not even built.
        if (kind == VentilationUnitKind::Vel50 || kind == VentilationUnitKind::VelOra)
            qCDebug(lcModel).noquote() << QStringLiteral("error1!") + QString::fromUtf8(failure.what());
        throw CustomException(unexpectedDataText(*unit));
    }
    return unit;
}

// An absent id counts as 0 and gives Unknown, as does the panel's own id, so a panel can't be
// taken for the unit behind it.
VentilationUnitKind kindBehindControlPanel(std::optional<qint64> productId) {
    switch (productId.value_or(0)) {
    case vel50ProductId:
        return VentilationUnitKind::Vel50;
    case vel30ProductId:
        return VentilationUnitKind::Vel30;
    case vel20ProductId:
        return VentilationUnitKind::Vel20;
    case velOraProductId:
        return VentilationUnitKind::VelOra;
    default:
        return VentilationUnitKind::Unknown;
    }
}

// The "value" of a panel parameter that must be an integer; a missing member or
// value stops reading the panel part quietly.
qint64 panelInteger(const json &parameters, const char *name) {
    // A missing member or value throws the exception that buildBehindControlPanel swallows; a
    // wrong type throws MalformedDataError, which fails the whole build.
    const json *parameter = fields::member(parameters, name);
    if (!parameter)
        throw SnapshotParameterMissingException();
    if (!parameter->is_object())
        throw MalformedDataError(QStringLiteral("\"%1\" ist kein JSON-Objekt").arg(QLatin1String(name)));
    const json *value = fields::member(*parameter, "value");
    if (!value)
        throw SnapshotParameterMissingException();
    const auto number = fields::integerOf(*value);
    if (!number)
        throw MalformedDataError(QStringLiteral("\"%1\" ist keine ganze Zahl").arg(QLatin1String(name)));
    return *number;
}

std::shared_ptr<VentilationUnit> buildBehindControlPanel(const json &snapshot, const QDateTime &now) {
    const json *parameters = fields::member(snapshot, "parameters");
    // Without this parameter nothing tells which unit is behind the panel, so the result is an
    // unknown unit with no parameters read and no panel attached.
    const json *ltProductId = parameters ? fields::member(*parameters, "LtProductId") : nullptr;
    if (!ltProductId)
        return std::make_shared<UnknowVentilationUnit>();

    // The panel stays empty unless its own part was read completely.
    ControlPanelPNX2 panel;
    // Filled step by step inside the try block. If only the firmware numbers are missing, the
    // product id is already set and still applies, while the software version falls back to the
    // snapshot's own.
    HeaderOverrides overrides;
    try {
        // The panel is assigned only when the call returns, so a failure inside it leaves the
        // panel empty. If one of the later reads finds a value missing, the filled panel is kept.
        panel = parseControlPanelSnapshot(snapshot, now);
        const qint64 productId = panelInteger(*parameters, "LtProductId");
        overrides.productId = toInt(productId);
        if (!overrides.productId)
            throw MalformedDataError(QStringLiteral("\"LtProductId\" liegt außerhalb des Wertebereichs"));
        const qint64 high = panelInteger(*parameters, "LtFirmwareVersionHigh");
        const qint64 low = panelInteger(*parameters, "LtFirmwareVersionLow");
        // Joined with a dot so that firmwareVersionNumber can read it like any other version: high
        // 1 and low 35 give "1.35", later compared as 135.
        overrides.softwareVersion = QString::number(high) + u'.' + QString::number(low);
    } catch (const SnapshotParameterMissingException &) {
        // A missing value ends the panel part; the unit is still built below.
    } catch (const std::exception &) {
        throw CustomException(unexpectedDataText(panel));
    }

    // The unit type follows the id the panel reports, even when the panel part stopped early.
    std::optional<qint64> reportedId;
    // The second branch covers a panel part that ended before the id was taken over, for example
    // because "DeviceResetLT" is missing. An id that is no integer leads to the Unknown kind.
    if (overrides.productId)
        reportedId = *overrides.productId;
    else if (const json *value = fields::member(*ltProductId, "value"))
        reportedId = fields::integerOf(*value);
    const VentilationUnitKind kind = kindBehindControlPanel(reportedId);

    // The unit's parameters come from the same "parameters" object as the panel's; only the header
    // values in the overrides differ.
    auto unit = parseUnit(kind, snapshot, now, overrides);
    // Replaces the identification from the snapshot with the name for the unit's product id. This
    // has to follow parseUnit, which fills both members.
    unit->identification = getIdentificationByProductId(unit->productId);
    unit->controlPanel = std::move(panel);
    unit->serialNumber = QString();
    // Needed after parseUnit, because a complete parse sets isSupported to true for an unknown
    // kind too.
    if (kind == VentilationUnitKind::Unknown)
        unit->isSupported = false;
    return unit;
}

} // namespace

std::shared_ptr<VentilationUnit> parseVentilationUnitSnapshot(VentilationUnitKind kind, const json &snapshot,
                                                              const QDateTime &now) {
    return parseUnit(kind, snapshot, now, {});
}

// Fills a local panel and returns it only when complete, so callers never see a half-read one.
// Unlike parseUnit, it lets its exceptions through unchanged.
ControlPanelPNX2 parseControlPanelSnapshot(const json &snapshot, const QDateTime &now) {
    ControlPanelPNX2 panel;
    readHeader(panel, snapshot, {});
    // Checked separately because readStrictTimeStamp returns nullopt for an absent member, which
    // is acceptable for a unit but not for a panel.
    if (!fields::member(snapshot, "timeStamp"))
        throw MalformedDataError(QStringLiteral("\"timeStamp\" fehlt"));
    const auto timeStamp = readStrictTimeStamp(snapshot);

    // The time stamp has been checked by now, so a bad one is reported as malformed data even if
    // "DeviceResetLT" is missing as well.
    const json *parameters = fields::member(snapshot, "parameters");
    if (parameters && !parameters->is_object())
        throw MalformedDataError(QStringLiteral("\"parameters\" ist kein JSON-Objekt"));
    const json *reset = parameters ? fields::member(*parameters, "DeviceResetLT") : nullptr;
    if (!reset)
        throw SnapshotParameterMissingException(panel.identification.value_or(QStringLiteral("null")) + u' ');
    panel.deviceResetLT = Variable::fromJson(*reset);
    panel.timeStamp = timeStamp;

    const auto updateRate = readUpdateRate(snapshot, true);
    // A panel has no default rate, unlike a unit, and the strict reader also rejects a rate
    // written as a JSON integer.
    if (!updateRate)
        throw MalformedDataError(QStringLiteral("\"updateRate\" fehlt"));
    panel.updateRate = *updateRate;
    panel.isOnline = computeIsOnline(panel.timeStamp, panel.updateRate, now);
    return panel;
}

std::shared_ptr<VentilationUnit> buildVentilationUnitFromSnapshot(const json &snapshot,
                                                                  const QDateTime &now) {
    // An id that is absent or no integer becomes 0 below and ends in the unknown-product error.
    const json *productIdMember = fields::member(snapshot, "productId");
    const std::optional<qint64> productId =
        productIdMember ? fields::integerOf(*productIdMember) : std::nullopt;
    // The Vel20 and VelOra ids are not accepted here and give the unknown-product error; those
    // units are built only when a panel reports them.
    switch (productId.value_or(0)) {
    case vel50ProductId:
        return parseUnit(VentilationUnitKind::Vel50, snapshot, now, {});
    case vel30ProductId:
        return parseUnit(VentilationUnitKind::Vel30, snapshot, now, {});
    case controlPanelProductId:
        return buildBehindControlPanel(snapshot, now);
    default:
        throw CustomException(unknownProductText);
    }
}

TimeProgramLoads timeProgramsToLoad(const VentilationUnit &unit) {
    TimeProgramLoads loads;
    // An unsupported unit may have stopped anywhere in the table, so nothing is loaded for it,
    // even if a program address was already read.
    if (!unit.isSupported)
        return loads;
    // The program number is the first half of the parameter's address, not its value: a
    // description "[20,0]" gives program 20.
    if (unit.timeprogramParaId)
        loads.ventilationProgram = unit.timeprogramParaId->description.paraId;
    if (unit.kind() != VentilationUnitKind::Vel20 && unit.hasAirDamper && unit.timeprogramDamperParaId)
        loads.damperProgram = unit.timeprogramDamperParaId->description.paraId;
    return loads;
}

QString getIdentificationByProductId(int productId) {
    switch (productId) {
    case vel50ProductId:
        return QStringLiteral("Vel-RT");
    case vel30ProductId:
        return QStringLiteral("Vel30");
    case controlPanelProductId:
        return QStringLiteral("PN-X2");
    case vel20ProductId:
        return QStringLiteral("Vel20");
    case velOraProductId:
        return QStringLiteral("VelOra");
    default:
        return QStringLiteral("");
    }
}

// An absent id gives the same empty text as an unknown one, so callers can't tell the two apart.
QString getIdentificationByProductId(const std::optional<int> &productId) {
    return productId ? getIdentificationByProductId(*productId) : QStringLiteral("");
}

bool checkIfProductIdIsKnown(int productId) {
    return std::find(productIds.begin(), productIds.end(), productId) != productIds.end();
}

bool computeIsOnline(const std::optional<QDateTime> &timeStamp, double updateRate, const QDateTime &now) {
    if (!timeStamp)
        return true;
    // Compared in doubles: updateRate comes from outside and may be huge, negative
    // or not finite, and must never be converted to an integer type.
    const double limitMs = std::trunc(updateRate) * 60000.0;
    // Positive when the time stamp lies before now. A time stamp in the future gives a negative
    // value, which counts as online for any rate of zero or more.
    const double elapsedMs = double(timeStamp->msecsTo(now));
    // With a rate of 5.9 the limit is 5 minutes: a snapshot 300000 ms old is still online, one of
    // 300001 ms is not. The negated form matters for a rate that is not a number, since that
    // comparison is false and the unit stays online.
    return !(elapsedMs > limitMs);
}

std::optional<qint64> firmwareVersionNumber(const std::optional<QString> &softwareVersion) {
    if (!softwareVersion)
        return std::nullopt;
    // Works on a copy, so the stored version text keeps its form for display. Only a capital "V"
    // and dots are removed; any other letter makes the text unreadable and gives nullopt.
    QString digits = *softwareVersion;
    digits.remove(u'.');
    digits.remove(u'V');
    return vel::parseDecimalInteger(digits);
}

bool isFirmwareUpdateNecessary(const VentilationUnit &unit) {
    // Treats a version that can't be read as lower than every minimum.
    const auto below = [](const std::optional<qint64> &version, qint64 minimum) {
        return !version || *version < minimum;
    };
    const auto v = firmwareVersionNumber(unit.softwareVersion);
    const int productId = unit.productId.value_or(0);
    if (productId == vel50ProductId && below(v, 127))
        return true;
    if (productId == vel30ProductId && below(v, 133))
        return true;
    // These limits apply only behind a panel. For a Vel20, a panel at 1.43 needs an update even if
    // the unit is at 1.40, because 143 is below 144; with 1.44 and 1.35 both checks pass.
    if (unit.controlPanel && unit.controlPanel->productId == controlPanelProductId) {
        const auto pv = firmwareVersionNumber(unit.controlPanel->softwareVersion);
        if (productId == vel20ProductId && (below(pv, 144) || below(v, 135)))
            return true;
        if (productId == velOraProductId && (below(pv, 144) || below(v, 354)))
            return true;
        // Reached by every kind of unit behind a panel. For Vel20 and VelOra the stricter panel
        // limit above has already been applied.
        if (below(pv, 121))
            return true;
    }
    // With all versions recent enough, a unit whose snapshot was incomplete or whose type is
    // unknown still needs an update.
    return !unit.isSupported;
}

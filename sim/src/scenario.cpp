/*
 * Turns the JSON text of a scenario into settings, units, accounts and LAN units, and builds the
 * discovery reply of a LAN unit. parseScenario runs the steps in a fixed order: settings first,
 * because they supply defaults, then units, then accounts and LAN units, which refer to units by
 * guid. Small typed readers fetch the JSON values, and a failed check throws a ScenarioError whose
 * text starts with the place in the document. parseScenario and parseProgram catch it and hand
 * back a failure value with the message, so the exception does not leave them.
 */
#include "scenario.h"

#include <QtEndian>

#include <set>
#include <stdexcept>

namespace velsim {

namespace {

// A type of its own lets the two public parse functions catch a failed check separately from
// errors of the JSON library. It carries nothing but the finished message.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers go on after a check without an else or a return. The message
// reads like "units[0].guid: must be positive". It travels as UTF-8 and is turned back with
// fromStdString.
[[noreturn]] void fail(const QString &where, const QString &what) {
    throw ScenarioError((where + QStringLiteral(": ") + what).toStdString());
}

QString str(const json &j, const QString &where) {
    if (!j.is_string())
        fail(where, QStringLiteral("must be a text"));
    return QString::fromStdString(j.get<std::string>());
}

// Accepts numbers written without a fraction or exponent: 5 passes, while 5.0 is a floating-point
// value to the JSON library and is refused. Use number where both forms should pass.
qint64 integer(const json &j, const QString &where) {
    if (!j.is_number_integer())
        fail(where, QStringLiteral("must be a whole number"));
    return j.get<qint64>();
}

double number(const json &j, const QString &where) {
    if (!j.is_number())
        fail(where, QStringLiteral("must be a number"));
    return j.get<double>();
}

bool boolean(const json &j, const QString &where) {
    if (!j.is_boolean())
        fail(where, QStringLiteral("must be true or false"));
    return j.get<bool>();
}

// Returns null for an absent member, which is how the parsers tell "keep the default" from "set".
// A member given as JSON null does count as present and then fails in the typed reader. The
// pointer leads into object, so it must not outlive it.
const json *member(const json &object, const char *key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Has to run before checkKeys on the same value, because asking an iterator for its key makes the
// JSON library throw unless the value is an object.
void requireObject(const json &j, const QString &where) {
    if (!j.is_object())
        fail(where, QStringLiteral("must be an object"));
}

void requireArray(const json &j, const QString &where) {
    if (!j.is_array())
        fail(where, QStringLiteral("must be an array"));
}

// Refuses unknown members, so a misspelt name is reported instead of leaving a default silently in
// place. The price is that a parser which starts reading a new member must also add it to its
// allowed list.
void checkKeys(const json &object, const QString &where, std::initializer_list<const char *> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char *key : allowed)
            known = known || it.key() == key;
        if (!known)
            fail(where, QStringLiteral("unknown member \"%1\"").arg(QString::fromStdString(it.key())));
    }
}

// Returns minutes since midnight. A whole number is taken as it stands; a text is split at the
// colon, so "07:30" gives 7 * 60 + 30 = 450.
int parseStart(const json &j, const QString &where) {
    if (j.is_number_integer())
        return static_cast<int>(j.get<qint64>());
    const QString text = str(j, where);
    const QStringList parts = text.split(QLatin1Char(':'));
    bool okH = false;
    bool okM = false;
    // value() yields an empty string for a missing part, so a text without a colon leaves okM
    // false instead of reading past the list. The size check then catches the opposite case, such
    // as "07:30:00".
    const int h = parts.value(0).toInt(&okH);
    const int m = parts.value(1).toInt(&okM);
    if (parts.size() != 2 || !okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        fail(where, QStringLiteral("must be HH:MM or minutes"));
    return h * 60 + m;
}

// An empty array means a program without switch points and is valid; otherwise there must be seven
// arrays, one for each day. The index of day and point goes into the message, so
// "program[2][0].start" is the first point on Tuesday.
TimeProgram parseProgramOrThrow(const json &days, const QString &where) {
    TimeProgram program;
    requireArray(days, where);
    if (days.empty())
        return program;
    if (days.size() != 7)
        fail(where, QStringLiteral("needs seven days (Sunday first) or none"));
    for (int d = 0; d < 7; ++d) {
        const QString dayWhere = QStringLiteral("%1[%2]").arg(where).arg(d);
        requireArray(days[d], dayWhere);
        for (size_t i = 0; i < days[d].size(); ++i) {
            const json &p = days[d][i];
            const QString pWhere = QStringLiteral("%1[%2]").arg(dayWhere).arg(i);
            requireObject(p, pWhere);
            checkKeys(p, pWhere, {"start", "value", "active"});
            SwitchPoint point;
            // A point without a start or value keeps what SwitchPoint starts with, whereas a
            // missing "active" means true.
            if (const json *start = member(p, "start"))
                point.start = parseStart(*start, pWhere + QStringLiteral(".start"));
            if (const json *value = member(p, "value"))
                point.value = static_cast<int>(integer(*value, pWhere + QStringLiteral(".value")));
            point.active = true;
            if (const json *active = member(p, "active"))
                point.active = boolean(*active, pWhere + QStringLiteral(".active"));
            program.days[d].push_back(point);
        }
    }
    return program;
}

// Starts are minutes since midnight. A workday has value 2 from 06:00 (360), 1 from 08:30 (510), 3
// from 17:00 (1020) and 1 from 22:00 (1320). The inactive entries fill both kinds of day up to six
// points.
TimeProgram defaultVentilationProgram() {
    TimeProgram program;
    const std::vector<SwitchPoint> workday = {{360, 2, true},  {510, 1, true}, {1020, 3, true},
                                              {1320, 1, true}, {0, 0, false},  {0, 0, false}};
    const std::vector<SwitchPoint> weekend = {{450, 2, true}, {720, 3, true}, {1380, 1, true},
                                              {0, 0, false},  {0, 0, false},  {0, 0, false}};
    // Day 0 is Sunday, so the weekend is made of the first and the last index.
    for (int d = 0; d < 7; ++d)
        program.days[d] = (d == 0 || d == 6) ? weekend : workday;
    return program;
}

// The same two points apply on all seven days: value 0 from 07:00 (420) and value 1 from 22:00
// (1320).
TimeProgram defaultDamperProgram() {
    TimeProgram program;
    for (int d = 0; d < 7; ++d)
        program.days[d] = {{420, 0, true}, {1320, 1, true}};
    return program;
}

// Goes by the reported product id, so a unit behind a panel is identified as the panel, "PN-X2".
// defaultUnitName and defaultFeatureWord go by the unit behind it instead. An unknown id gives an
// empty identification.
QString defaultIdentification(int productId) {
    switch (productId) {
    case product::Vel50:
        return QStringLiteral("Vel-RT");
    case product::Vel30:
        return QStringLiteral("Vel30");
    case product::PanelPNX2:
        return QStringLiteral("PN-X2");
    case product::Vel20:
        return QStringLiteral("Vel20");
    case product::VelOra:
        return QStringLiteral("VelOra");
    default:
        return QString();
    }
}

QString defaultUnitName(int unitProductId) {
    switch (unitProductId) {
    case product::Vel30:
        return QStringLiteral("Vel-30");
    case product::Vel20:
        return QStringLiteral("Vel20");
    case product::VelOra:
        return QStringLiteral("UNA30");
    default:
        return QStringLiteral("Vel50");
    }
}

// The bits add up to 140 for Vel30, 8 for Vel20 and 141 for VelOra. The default branch gives 1 + 2
// + 4 + 8 + 16 + 128 = 159, the value the catalogue has for FeatureWord, so an unknown unit is
// treated like a Vel50.
int defaultFeatureWord(int unitProductId) {
    switch (unitProductId) {
    case product::Vel30:
        return 0x04 | 0x08 | 0x80;
    case product::Vel20:
        return 0x08;
    case product::VelOra:
        return 0x01 | 0x04 | 0x08 | 0x80;
    default:
        return 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x80;
    }
}

// Covers two cases. With a base, the definition is copied and just the members present in j are
// replaced; without one, a new parameter is built, for which paraId, subId and kind are required.
// The caller must have made sure that "name" exists, as at() throws otherwise.
ParameterDef parseParameterDef(const json &j, const ParameterDef *base, const QString &where) {
    requireObject(j, where);
    checkKeys(j, where,
              {"name", "paraId", "subId", "kind", "min", "max", "maxLength", "writable", "unit", "typ",
               "definition", "value"});
    ParameterDef def = base ? *base : ParameterDef();
    def.name = str(j.at("name"), where + QStringLiteral(".name"));
    if (!base && (!member(j, "paraId") || !member(j, "subId") || !member(j, "kind")))
        fail(where, QStringLiteral("a new parameter needs paraId, subId and kind"));
    if (const json *v = member(j, "paraId"))
        def.paraId = static_cast<int>(integer(*v, where + QStringLiteral(".paraId")));
    if (const json *v = member(j, "subId"))
        def.subId = static_cast<int>(integer(*v, where + QStringLiteral(".subId")));
    if (const json *v = member(j, "kind")) {
        const QString kind = str(*v, where + QStringLiteral(".kind"));
        if (kind == QLatin1String("integer"))
            def.kind = ValueKind::Integer;
        else if (kind == QLatin1String("real"))
            def.kind = ValueKind::Real;
        else if (kind == QLatin1String("text"))
            def.kind = ValueKind::Text;
        else
            fail(where + QStringLiteral(".kind"), QStringLiteral("must be integer, real or text"));
        // Derives the type for a new parameter; an override keeps the type of its base even if it
        // changes the kind. This comes before "typ" is read, so a type given in the scenario wins.
        if (!base)
            def.typ = def.kind == ValueKind::Text   ? QStringLiteral("STRING")
                      : def.kind == ValueKind::Real ? QStringLiteral("FLOAT")
                                                    : QStringLiteral("INT16");
    }
    if (const json *v = member(j, "min"))
        def.min = number(*v, where + QStringLiteral(".min"));
    if (const json *v = member(j, "max"))
        def.max = number(*v, where + QStringLiteral(".max"));
    if (const json *v = member(j, "maxLength"))
        def.maxLength = static_cast<int>(integer(*v, where + QStringLiteral(".maxLength")));
    if (const json *v = member(j, "writable"))
        def.writable = boolean(*v, where + QStringLiteral(".writable"));
    if (const json *v = member(j, "unit"))
        def.unit = str(*v, where + QStringLiteral(".unit"));
    if (const json *v = member(j, "typ"))
        def.typ = str(*v, where + QStringLiteral(".typ"));
    if (const json *v = member(j, "definition"))
        def.definition = str(*v, where + QStringLiteral(".definition"));
    // Read after "kind", so the value is checked against the kind that finally applies and not the
    // one of the base.
    if (const json *v = member(j, "value")) {
        bool ok = false;
        def.defaultValue = normalizedValue(def.kind, *v, &ok);
        if (!ok)
            fail(where + QStringLiteral(".value"), QStringLiteral("does not fit the kind"));
    } else if (!base) {
        def.defaultValue = def.kind == ValueKind::Text ? json("") : json(0);
    }
    return def;
}

// The list replaces the default slots as a whole, so its length becomes the number of slots of the
// unit, whatever slotCount says. An empty list therefore leaves no slot that an account could
// take.
std::vector<json> parseSlots(const json &j, const QString &where) {
    requireArray(j, where);
    std::vector<json> userSlots;
    for (size_t i = 0; i < j.size(); ++i) {
        const json &slot = j[i];
        // The type test comes before get, so the number is read only once it is known to be an
        // integer. Numbers other than 0 are refused, as is 0.0.
        if (!(slot.is_string() || (slot.is_number_integer() && slot.get<qint64>() == 0)))
            fail(QStringLiteral("%1[%2]").arg(where).arg(i), QStringLiteral("must be 0 or a text"));
        userSlots.push_back(slot);
    }
    return userSlots;
}

// The number 0 marks a free slot, and it is what the slots are filled with when the scenario lists
// none.
bool isFree(const json &slot) {
    return (slot.is_number() && slot.get<double>() == 0) || slot == json("");
}

// The value of a parameter can come from several places, and the later step wins: catalogue
// default, then the value derived from product and guid, then "parameters", then "values". The
// order of the blocks below is what gives this precedence. Slots, programs and report times
// follow, and update runs at the end.
SimUnit parseUnit(const json &j, const ScenarioSettings &settings, const QDateTime &now,
                  const QString &where) {
    requireObject(j, where);
    checkKeys(j, where,
              {"guid", "productId", "unitProductId", "unitFirmware", "softwareVersion", "serialNumber",
               "identification", "updateRate", "online", "lastReportMinutesAgo", "liveData", "values", "omit",
               "omitHeader", "parameters", "timePrograms", "slots", "manualPairingToken"});
    SimUnit unit;
    if (!member(j, "guid") || !member(j, "productId"))
        fail(where, QStringLiteral("needs guid and productId"));
    unit.guid = static_cast<int>(integer(j.at("guid"), where + QStringLiteral(".guid")));
    if (unit.guid <= 0)
        fail(where + QStringLiteral(".guid"), QStringLiteral("must be positive"));
    unit.productId = static_cast<int>(integer(j.at("productId"), where + QStringLiteral(".productId")));
    // Without a panel both ids are the same, which carries relies on for the bypass parameters. A
    // panel without "unitProductId" gets a Vel20 behind it, so it reports as "PN-X2" but has the
    // unit name "Vel20", feature word 8 and no bypass parameters.
    unit.unitProductId = unit.productId;
    if (const json *v = member(j, "unitProductId"))
        unit.unitProductId = static_cast<int>(integer(*v, where + QStringLiteral(".unitProductId")));
    else if (unit.productId == product::PanelPNX2)
        unit.unitProductId = product::Vel20;

    const bool panel = unit.productId == product::PanelPNX2;
    unit.softwareVersion = panel ? QStringLiteral("V1.45") : QStringLiteral("V1.30");
    if (const json *v = member(j, "softwareVersion"))
        unit.softwareVersion = str(*v, where + QStringLiteral(".softwareVersion"));
    // Pads the guid to six digits: guid 42 gives "SN000042". A longer guid is not cut.
    unit.serialNumber = QStringLiteral("SN%1").arg(unit.guid, 6, 10, QLatin1Char('0'));
    if (const json *v = member(j, "serialNumber"))
        unit.serialNumber = str(*v, where + QStringLiteral(".serialNumber"));
    unit.identification = defaultIdentification(unit.productId);
    if (const json *v = member(j, "identification"))
        unit.identification = str(*v, where + QStringLiteral(".identification"));
    if (const json *v = member(j, "updateRate"))
        unit.updateRate = number(*v, where + QStringLiteral(".updateRate"));
    // The scenario-wide setting is the fallback, which is why the settings must be parsed before
    // the units.
    unit.liveData = settings.liveData;
    if (const json *v = member(j, "liveData"))
        unit.liveData = boolean(*v, where + QStringLiteral(".liveData"));
    if (const json *v = member(j, "omitHeader")) {
        requireArray(*v, where + QStringLiteral(".omitHeader"));
        for (const json &name : *v)
            unit.omitHeader.append(str(name, where + QStringLiteral(".omitHeader")));
    }

    // Collected before the catalogue is walked, because a name listed here keeps the parameter
    // from being added at all. A later entry in "parameters" can still bring such a name back.
    QStringList omit;
    if (const json *v = member(j, "omit")) {
        requireArray(*v, where + QStringLiteral(".omit"));
        for (const json &name : *v)
            omit.append(str(name, where + QStringLiteral(".omit")));
    }
    // The catalogue is shared, so the definition is copied into the unit and overrides stay with
    // this unit. Parameters are added in catalogue order, and new ones from the scenario end up
    // behind them.
    for (const ParameterDef &def : builtInCatalogue()) {
        if (carries(def.carriers, unit.productId, unit.unitProductId) && !omit.contains(def.name))
            unit.parameters.push_back({def, def.defaultValue});
    }
    // Values that follow from the header unless the scenario sets them.
    unit.setValue(QStringLiteral("UnitName"), defaultUnitName(unit.unitProductId).toStdString());
    unit.setValue(QStringLiteral("FeatureWord"), defaultFeatureWord(unit.unitProductId));
    unit.setValue(QStringLiteral("NameLueftung"), QStringLiteral("Lüftung %1").arg(unit.guid).toStdString());
    if (panel) {
        // The panel parameters repeat what the unit behind the panel is. They are set inside this
        // branch because the catalogue gives them to panel units only.
        unit.setValue(QStringLiteral("LtProductId"), unit.unitProductId);
        QString firmware = QStringLiteral("1.35");
        if (const json *v = member(j, "unitFirmware"))
            firmware = str(*v, where + QStringLiteral(".unitFirmware"));
        // Splits "1.35" into high 1 and low 35, each of which goes into a parameter of its own. A
        // text with one or three parts is refused.
        const QStringList parts = firmware.split(QLatin1Char('.'));
        bool okHigh = false;
        bool okLow = false;
        const int high = parts.value(0).toInt(&okHigh);
        const int low = parts.value(1).toInt(&okLow);
        if (parts.size() != 2 || !okHigh || !okLow)
            fail(where + QStringLiteral(".unitFirmware"), QStringLiteral("must look like 1.35"));
        unit.setValue(QStringLiteral("LtFirmwareVersionHigh"), high);
        unit.setValue(QStringLiteral("LtFirmwareVersionLow"), low);
    } else if (member(j, "unitFirmware")) {
        // Without a panel there are no catalogue parameters to take this firmware, so the member
        // is reported instead of ignored.
        fail(where + QStringLiteral(".unitFirmware"),
             QStringLiteral("only for units behind a panel (14676)"));
    }
    if (const json *v = member(j, "parameters")) {
        requireArray(*v, where + QStringLiteral(".parameters"));
        for (size_t i = 0; i < v->size(); ++i) {
            const QString pWhere = QStringLiteral("%1.parameters[%2]").arg(where).arg(i);
            requireObject((*v)[i], pWhere);
            if (!member((*v)[i], "name"))
                fail(pWhere, QStringLiteral("needs a name"));
            const QString name = str((*v)[i].at("name"), pWhere + QStringLiteral(".name"));
            // Looked up afresh in each round, since push_back may move the stored parameters and
            // leave an older pointer dangling. The lookup also sees entries added earlier in the
            // same list, so a second entry of that name is an override.
            UnitParameter *existing = unit.find(name);
            const ParameterDef def = parseParameterDef((*v)[i], existing ? &existing->def : nullptr, pWhere);
            // An override without "value" keeps the current value, not the catalogue default. If a
            // Vel20 unit changes just the max of FeatureWord, its derived 8 stays and does not go
            // back to 159.
            if (existing)
                *existing = {def, member((*v)[i], "value") ? def.defaultValue : existing->value};
            else
                unit.parameters.push_back({def, def.defaultValue});
        }
    }

    // Comes after "parameters" so that parameters added by the scenario can be given a value here
    // too. A refused value ends the parse with the message from setValue.
    if (const json *v = member(j, "values")) {
        requireObject(*v, where + QStringLiteral(".values"));
        for (auto it = v->begin(); it != v->end(); ++it) {
            QString error;
            if (!unit.setValue(QString::fromStdString(it.key()), it.value(), &error))
                fail(where + QStringLiteral(".values"), error);
        }
    }

    // Programs: the ventilation program always exists; the damper program is filled by
    // default only for units with an air damper.
    const json *programs = member(j, "timePrograms");
    if (programs) {
        requireObject(*programs, where + QStringLiteral(".timePrograms"));
        checkKeys(*programs, where + QStringLiteral(".timePrograms"), {"ventilation", "damper"});
    }
    // Stores the program from the scenario or else the fallback under the given number; a negative
    // number stores nothing. An empty array counts as given, so it yields an empty program and not
    // the fallback.
    auto program = [&](const char *key, int number, TimeProgram fallback) {
        if (number < 0)
            return;
        const json *given = programs ? member(*programs, key) : nullptr;
        unit.programs[number] =
            given ? parseProgramOrThrow(*given,
                                        QStringLiteral("%1.timePrograms.%2").arg(where, QLatin1String(key)))
                  : fallback;
    };
    program("ventilation", unit.ventilationProgramNumber(), defaultVentilationProgram());
    program("damper", unit.damperProgramNumber(),
            unit.hasAirDamper() ? defaultDamperProgram() : TimeProgram());

    // Fills the slots with 0, the mark for a free one, before a "slots" list may replace them.
    unit.userSlots.assign(settings.slotCount, json(0));
    if (const json *v = member(j, "slots"))
        unit.userSlots = parseSlots(*v, where + QStringLiteral(".slots"));
    if (const json *v = member(j, "manualPairingToken"))
        unit.manualPairingToken = str(*v, where + QStringLiteral(".manualPairingToken"));

    unit.reportEpoch = now;
    if (const json *v = member(j, "online"))
        unit.online = boolean(*v, where + QStringLiteral(".online"));
    // An online unit has just reported unless the scenario says otherwise; an offline one was last
    // heard 3 * 24 * 60 = 4320 minutes, or three days, ago.
    double minutesAgo = unit.online ? 0 : 3 * 24 * 60;
    if (const json *v = member(j, "lastReportMinutesAgo"))
        minutesAgo = number(*v, where + QStringLiteral(".lastReportMinutesAgo"));
    // The age shifts a different field in each state. An online unit has its reportEpoch moved
    // back, for instance by 300000 ms for 5 minutes, while an offline unit keeps reportEpoch at
    // now and gets a lastReport.
    if (unit.online)
        unit.reportEpoch = now.addMSecs(-static_cast<qint64>(minutesAgo * 60000));
    else
        unit.lastReport = now.addMSecs(-static_cast<qint64>(minutesAgo * 60000));
    // Runs last, when parameters, programs and report times are in place.
    unit.update(now);
    return unit;
}

// Checks the characters first, because toLatin1 would put a substitute for one that does not fit
// and so hide the mistake. In Latin-1 a character takes one byte, so "Lüftung" counts as 7 bytes
// here, not the 8 it has in UTF-8.
QByteArray latin1(const QString &text, int maxBytes, const QString &where) {
    for (QChar c : text) {
        if (c.unicode() > 0xff)
            fail(where, QStringLiteral("must be Latin-1"));
    }
    QByteArray bytes = text.toLatin1();
    if (bytes.size() > maxBytes)
        fail(where, QStringLiteral("has more than %1 bytes").arg(maxBytes));
    return bytes;
}

// Parses one unit of the local network. Several defaults are derived from members read earlier, so
// the order matters: the checksum needs product id and firmware, the serial number needs the
// address, and the check on "slots" needs cloudGuid.
LanUnit parseLanUnit(const json &j, const ScenarioSettings &settings, const QString &where) {
    requireObject(j, where);
    checkKeys(j, where,
              {"address", "productId", "firmware", "checksum", "identification", "serialNumber", "cloudGuid",
               "slots", "chunkLengthLine", "keepConnectionOpen", "appAccess", "userListNeedsPreparation",
               "tokenDelayMs", "replyLength", "replyCopies", "answersDiscovery"});
    LanUnit unit;
    if (!member(j, "address") || !member(j, "productId"))
        fail(where, QStringLiteral("needs address and productId"));
    const QString address = str(j.at("address"), where + QStringLiteral(".address"));
    unit.address = QHostAddress(address);
    // An address that cannot be parsed has no IPv4 protocol and is refused here as well, as is the
    // IPv6 loopback. discoveryReply depends on this, since it writes the address as four bytes.
    if (unit.address.protocol() != QAbstractSocket::IPv4Protocol || !unit.address.isLoopback())
        fail(where + QStringLiteral(".address"),
             QStringLiteral("must be an IPv4 loopback address (127.x.x.x)"));
    unit.productId = static_cast<quint32>(integer(j.at("productId"), where + QStringLiteral(".productId")));
    if (const json *v = member(j, "firmware")) {
        const QStringList parts = str(*v, where + QStringLiteral(".firmware")).split(QLatin1Char('.'));
        bool okMajor = false;
        bool okMinor = false;
        unit.firmwareMajor = parts.value(0).toUInt(&okMajor);
        unit.firmwareMinor = parts.value(1).toUInt(&okMinor);
        if (parts.size() != 2 || !okMajor || !okMinor)
            fail(where + QStringLiteral(".firmware"), QStringLiteral("must look like 1.29"));
    }
    // A made-up but repeatable default: product 14675 with firmware 1.29 gives 24256 + 102725 + 29
    // = 127010. It differs between products and minor versions, while the major version has no
    // influence.
    unit.checksum = 0x5EC0 + unit.productId * 7 + unit.firmwareMinor;
    if (const json *v = member(j, "checksum"))
        unit.checksum = static_cast<quint32>(integer(*v, where + QStringLiteral(".checksum")));
    unit.identification = defaultIdentification(static_cast<int>(unit.productId)).toLatin1();
    // The limits of 32 bytes here and 8 for the serial number are the widths of the fields in
    // discoveryReply, which copies without checking lengths.
    if (const json *v = member(j, "identification"))
        unit.identification = latin1(str(*v, where), 32, where + QStringLiteral(".identification"));
    unit.serialNumber = QByteArray("SN") + unit.address.toString().section(QLatin1Char('.'), 3).toLatin1();
    if (const json *v = member(j, "serialNumber"))
        unit.serialNumber = latin1(str(*v, where), 8, where + QStringLiteral(".serialNumber"));
    if (const json *v = member(j, "cloudGuid"))
        unit.cloudGuid = static_cast<int>(integer(*v, where + QStringLiteral(".cloudGuid")));
    unit.userSlots.assign(settings.slotCount, json(0));
    if (const json *v = member(j, "slots")) {
        // A unit linked to a cloud unit shares the slots of that unit, so a second list would
        // contradict the first. The link has to be read before this test.
        if (unit.cloudGuid)
            fail(where + QStringLiteral(".slots"),
                 QStringLiteral("a unit with cloudGuid uses the cloud unit's slots"));
        unit.userSlots = parseSlots(*v, where + QStringLiteral(".slots"));
    }
    auto flag = [&](const char *key, bool &target) {
        if (const json *v = member(j, key))
            target = boolean(*v, where + QLatin1Char('.') + QLatin1String(key));
    };
    flag("chunkLengthLine", unit.chunkLengthLine);
    flag("keepConnectionOpen", unit.keepConnectionOpen);
    flag("appAccess", unit.appAccess);
    flag("userListNeedsPreparation", unit.userListNeedsPreparation);
    flag("answersDiscovery", unit.answersDiscovery);
    // Tests the range on the 64-bit number before narrowing it to int, so a huge value is refused
    // and cannot wrap into the allowed range.
    auto count = [&](const char *key, int &target, int min, int max) {
        if (const json *v = member(j, key)) {
            const qint64 n = integer(*v, where + QLatin1Char('.') + QLatin1String(key));
            if (n < min || n > max)
                fail(where + QLatin1Char('.') + QLatin1String(key),
                     QStringLiteral("must be %1..%2").arg(min).arg(max));
            target = static_cast<int>(n);
        }
    };
    count("tokenDelayMs", unit.tokenDelayMs, 0, 60000);
    // May be shorter or longer than the regular 72 bytes, which lets a scenario produce cut or
    // padded replies; see discoveryReply.
    count("replyLength", unit.replyLength, 0, 512);
    count("replyCopies", unit.replyCopies, 0, 10);
    return unit;
}

} // namespace

// Layout of the 72 bytes: address at 0, product id at 4, firmware major at 8 and minor at 12,
// checksum at 16, identification at 20..51 and serial number at 52..59. Texts are padded with zero
// bytes and have no terminator when they fill their field. They must not exceed 32 and 8 bytes,
// which parseLanUnit makes sure of.
QByteArray LanUnit::discoveryReply() const {
    QByteArray reply(72, '\0');
    const quint32 ip = address.toIPv4Address();
    reply[0] = static_cast<char>((ip >> 24) & 0xff);
    reply[1] = static_cast<char>((ip >> 16) & 0xff);
    reply[2] = static_cast<char>((ip >> 8) & 0xff);
    reply[3] = static_cast<char>(ip & 0xff);
    qToLittleEndian<quint32>(productId, reply.data() + 4);
    qToLittleEndian<quint32>(firmwareMajor, reply.data() + 8);
    qToLittleEndian<quint32>(firmwareMinor, reply.data() + 12);
    qToLittleEndian<quint32>(checksum, reply.data() + 16);
    std::copy(identification.begin(), identification.end(), reply.begin() + 20);
    std::copy(serialNumber.begin(), serialNumber.end(), reply.begin() + 52);
    // Bytes 60..71 carry data the app does not read; a pattern keeps readers honest.
    for (int i = 60; i < 72; ++i)
        reply[i] = static_cast<char>(0xA5);
    // Adjusted last, on the complete reply: a length of 60 drops the pattern, and a length of 100
    // appends 28 zero bytes.
    if (replyLength < reply.size())
        reply.truncate(replyLength);
    else if (replyLength > reply.size())
        reply.append(QByteArray(replyLength - reply.size(), '\0'));
    return reply;
}

// Parses a program on its own, outside a scenario, with the same rules as "timePrograms". An empty
// array is a success that holds an empty program, so callers must test the optional and not the
// content. error may be null and is left untouched on success.
std::optional<TimeProgram> parseProgram(const json &days, QString *error) {
    try {
        return parseProgramOrThrow(days, QStringLiteral("program"));
    } catch (const ScenarioError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

// Builds the result in a local Scenario and moves it to out at the very end, so a failure leaves
// out as it was. now is the reference time for the report times of the units. error may be null.
bool parseScenario(const QByteArray &text, const QDateTime &now, Scenario &out, QString *error) {
    try {
        json root;
        // The inner try turns a syntax error into a ScenarioError, so it reaches the outer handler
        // with the same form of message as a failed check.
        try {
            root = json::parse(text.constBegin(), text.constEnd());
        } catch (const json::parse_error &e) {
            fail(QStringLiteral("scenario"),
                 QStringLiteral("not JSON (%1)").arg(QString::fromUtf8(e.what())));
        }
        requireObject(root, QStringLiteral("scenario"));
        // "comment" is accepted so that a scenario can carry a note; its content is not read.
        checkKeys(root, QStringLiteral("scenario"), {"settings", "accounts", "units", "lanUnits", "comment"});
        Scenario scenario;
        if (const json *s = member(root, "settings")) {
            requireObject(*s, QStringLiteral("settings"));
            checkKeys(*s, QStringLiteral("settings"),
                      {"autoConfirm", "liveData", "passwordMinLength", "mailFailureDomains", "slotCount",
                       "pairingTokenValidityMinutes"});
            auto &st = scenario.settings;
            if (const json *v = member(*s, "autoConfirm"))
                st.autoConfirm = boolean(*v, QStringLiteral("settings.autoConfirm"));
            if (const json *v = member(*s, "liveData"))
                st.liveData = boolean(*v, QStringLiteral("settings.liveData"));
            if (const json *v = member(*s, "passwordMinLength"))
                st.passwordMinLength =
                    static_cast<int>(integer(*v, QStringLiteral("settings.passwordMinLength")));
            if (const json *v = member(*s, "slotCount")) {
                // Bounded because each unit without its own "slots" list allocates this many
                // entries.
                st.slotCount = static_cast<int>(integer(*v, QStringLiteral("settings.slotCount")));
                if (st.slotCount < 1 || st.slotCount > 32)
                    fail(QStringLiteral("settings.slotCount"), QStringLiteral("must be 1..32"));
            }
            if (const json *v = member(*s, "pairingTokenValidityMinutes"))
                st.pairingTokenValidityMinutes =
                    static_cast<int>(integer(*v, QStringLiteral("settings.pairingTokenValidityMinutes")));
            if (const json *v = member(*s, "mailFailureDomains")) {
                // Domains are stored in lower case, so whoever compares against them must lower
                // the domain of the mail address first.
                requireArray(*v, QStringLiteral("settings.mailFailureDomains"));
                for (const json &d : *v)
                    st.mailFailureDomains.append(
                        str(d, QStringLiteral("settings.mailFailureDomains")).toLower());
            }
        }
        if (const json *units = member(root, "units")) {
            requireArray(*units, QStringLiteral("units"));
            for (size_t i = 0; i < units->size(); ++i) {
                const QString where = QStringLiteral("units[%1]").arg(i);
                SimUnit unit = parseUnit((*units)[i], scenario.settings, now, where);
                // Tested before the unit is stored, which keeps guids unique. Accounts and LAN
                // units rely on that when they name a unit by guid.
                if (scenario.units.count(unit.guid))
                    fail(where + QStringLiteral(".guid"),
                         QStringLiteral("guid %1 appears twice").arg(unit.guid));
                scenario.units.emplace(unit.guid, std::move(unit));
            }
        }
        if (const json *accounts = member(root, "accounts")) {
            requireArray(*accounts, QStringLiteral("accounts"));
            std::set<QString> seen;
            for (size_t i = 0; i < accounts->size(); ++i) {
                const QString where = QStringLiteral("accounts[%1]").arg(i);
                const json &a = (*accounts)[i];
                requireObject(a, where);
                checkKeys(a, where, {"email", "password", "confirmed", "units"});
                if (!member(a, "email") || !member(a, "password"))
                    fail(where, QStringLiteral("needs email and password"));
                Account account;
                account.email = str(a.at("email"), where + QStringLiteral(".email"));
                account.password = str(a.at("password"), where + QStringLiteral(".password"));
                // Compares in lower case, so two spellings of one address count as a duplicate.
                // The account itself keeps the spelling of the scenario.
                if (!seen.insert(account.email.toLower()).second)
                    fail(where + QStringLiteral(".email"), QStringLiteral("appears twice"));
                if (const json *v = member(a, "confirmed"))
                    account.confirmed = boolean(*v, where + QStringLiteral(".confirmed"));
                if (const json *v = member(a, "units")) {
                    requireArray(*v, where + QStringLiteral(".units"));
                    for (const json &g : *v) {
                        const int guid = static_cast<int>(integer(g, where + QStringLiteral(".units")));
                        // Units must be complete at this point: the guid has to be known, and the
                        // slot is taken directly in the stored unit.
                        auto it = scenario.units.find(guid);
                        if (it == scenario.units.end())
                            fail(where + QStringLiteral(".units"),
                                 QStringLiteral("unknown unit %1").arg(guid));
                        // A guid listed twice for one account is skipped, so it neither appears
                        // twice in the account nor looks for a second slot.
                        if (account.guids.contains(guid))
                            continue;
                        account.guids.append(guid);
                        // The account takes a user slot on the unit, as pairing would.
                        auto &userSlots = it->second.userSlots;
                        const json name = account.email.toStdString();
                        // An account already named in the "slots" of the unit keeps that slot.
                        // Otherwise it takes the first free one: with slots ["x", 0] the first
                        // account fills the second place, and another new account on this unit
                        // fails. This comparison does heed case, unlike the one for duplicate
                        // accounts.
                        if (std::find(userSlots.begin(), userSlots.end(), name) == userSlots.end()) {
                            auto free = std::find_if(userSlots.begin(), userSlots.end(), isFree);
                            if (free == userSlots.end())
                                fail(where + QStringLiteral(".units"),
                                     QStringLiteral("unit %1 has no free user slot").arg(guid));
                            *free = name;
                        }
                    }
                }
                scenario.accounts.push_back(account);
            }
        }
        if (const json *lan = member(root, "lanUnits")) {
            requireArray(*lan, QStringLiteral("lanUnits"));
            std::set<quint32> addresses;
            for (size_t i = 0; i < lan->size(); ++i) {
                const QString where = QStringLiteral("lanUnits[%1]").arg(i);
                LanUnit unit = parseLanUnit((*lan)[i], scenario.settings, where);
                // Compares the numeric address, so two texts for the same address count as equal.
                // Distinct addresses are what tells the simulated LAN units apart on one machine.
                if (!addresses.insert(unit.address.toIPv4Address()).second)
                    fail(where + QStringLiteral(".address"), QStringLiteral("appears twice"));
                // The link is checked now, so later code can expect a cloudGuid from a parsed
                // scenario to match one of its units.
                if (unit.cloudGuid && !scenario.units.count(*unit.cloudGuid))
                    fail(where + QStringLiteral(".cloudGuid"),
                         QStringLiteral("unknown unit %1").arg(*unit.cloudGuid));
                scenario.lanUnits.push_back(unit);
            }
        }
        out = std::move(scenario);
        return true;
    } catch (const ScenarioError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
    } catch (const json::exception &e) {
        // Takes what the JSON library throws outside the syntax check, such as an access or type
        // error. No place is known for these, so the message starts with "scenario".
        if (error)
            *error = QStringLiteral("scenario: %1").arg(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace velsim

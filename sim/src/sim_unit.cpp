/*
 * Computes what a simulated ventilation unit reads at whatever moment the caller passes in; no
 * timer runs here, so values move on only when a call brings a new time. update() is the central
 * step: it expires pause and burst, swings the measured values, derives the running level and from
 * that the fan speeds, and snapshot() and both apply functions go through it. Writes are split in
 * two: the check functions change nothing and return an error name or an empty string, and the
 * apply functions rely on that check having passed. Between calls the unit remembers the pause and
 * burst end times, the centre of each swinging value and the fan transition in progress.
 */
#include "sim_unit.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace velsim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Measured values that swing around their configured value when live data is on:
// amplitude, period in seconds, decimals.
struct Swing {
    const char *name;
    double amplitude;
    double periodSeconds;
    int decimals;
    // Lowest value ever shown. With a centre of 450 and a swing of -120, VocWert would be 330 and
    // is reported as 400.
    double floor;
};
constexpr Swing kSwings[] = {
    {"TempAbluft", 0.4, 1800, 1, -40},       {"TempZuluft", 0.5, 1500, 1, -40},
    {"TempLufteintritt", 0.6, 2100, 1, -40}, {"TempAussenluft", 1.5, 3600, 1, -40},
    {"TempRaum", 0.3, 2400, 1, -40},         {"RfWert", 2.5, 2700, 1, 0},
    {"VocWert", 120, 1200, 0, 400},
};

// Supply fan speed per running level 0..4 (off, basic, LS1, LS2, LS3).
constexpr double kFanSpeed[] = {0, 900, 1350, 1850, 2450};
// Time constant of the exponential approach, not its length: after 6000 ms about 37 % of the speed
// gap is left, after 18000 ms about 5 %.
constexpr double kFanSettleMs = 6000;

bool isSwing(const QString &name) {
    for (const Swing &s : kSwings) {
        if (name == QLatin1String(s.name))
            return true;
    }
    return false;
}

// Halves round away from zero; 21.347 with one decimal gives 21.3.
double roundTo(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

} // namespace

// Local time with neither offset nor milliseconds, so a reader has to know the zone of the machine
// the simulator runs on.
QString wireTime(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Converts to the type the parameter stores. It is more lenient than checkWrite(): for Integer,
// 2.0 becomes 2 while 2.5 fails, and for Real a plain 21 is accepted. On failure the result is a
// JSON null and *ok is false; ok is written unconditionally and must not be null.
json normalizedValue(ValueKind kind, const json &value, bool *ok) {
    *ok = true;
    switch (kind) {
    case ValueKind::Integer:
        if (value.is_number_integer())
            return value.get<qint64>();
        if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>())
            return static_cast<qint64>(value.get<double>());
        break;
    case ValueKind::Real:
        if (value.is_number())
            return value.get<double>();
        break;
    case ValueKind::Text:
        if (value.is_string())
            return value;
        break;
    }
    *ok = false;
    return {};
}

// ---------------------------------------------------------------------------------------

bool TimeProgram::isEmpty() const {
    // Only the presence of points counts: a program whose points are all inactive is not empty,
    // although current() finds nothing in it.
    return std::all_of(days.begin(), days.end(), [](const auto &day) { return day.empty(); });
}

// Days and points become objects keyed by their index as text. An empty program is a bare {}, but
// as soon as one day has a point all seven keys "0" to "6" appear, with {} for the days without
// any.
json TimeProgram::toJson() const {
    json out = json::object();
    if (isEmpty())
        return out;
    for (int d = 0; d < 7; ++d) {
        json day = json::object();
        for (size_t i = 0; i < days[d].size(); ++i) {
            const SwitchPoint &p = days[d][i];
            day[std::to_string(i)] = json{{"start", p.start}, {"value", p.value}, {"active", p.active}};
        }
        out[std::to_string(d)] = day;
    }
    return out;
}

// Finds the switch point in force by searching backwards from now, since a point stays in force
// until the next active one, even across days. Gives nothing only when the program has no active
// point.
std::optional<SwitchPoint> TimeProgram::current(const QDateTime &localTime) const {
    const QDateTime local = localTime.toLocalTime();
    // Qt counts Monday as 1 and Sunday as 7; the modulo makes Sunday index 0 of days and leaves
    // the others unchanged.
    const int today = local.date().dayOfWeek() % 7;
    const int minutes = local.time().hour() * 60 + local.time().minute();
    // Eight steps, not seven: the last returns to today's weekday, now a week ago, where later
    // start times count too. With a single point on Monday 08:00, a query on Monday 07:00 skips it
    // at back = 0 and finds it at back = 7.
    for (int back = 0; back <= 7; ++back) {
        const auto &day = days[(today - back + 7) % 7];
        std::optional<SwitchPoint> best;
        for (const SwitchPoint &p : day) {
            if (!p.active || (back == 0 && p.start > minutes))
                continue;
            // Points need not be sorted by start; of two with the same start, the later index
            // wins.
            if (!best || p.start >= best->start)
                best = p;
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------

UnitParameter *SimUnit::find(const QString &name) {
    for (auto &p : parameters) {
        if (p.def.name == name)
            return &p;
    }
    return nullptr;
}

const UnitParameter *SimUnit::find(const QString &name) const {
    // The cast only shares the lookup: the non-const overload modifies nothing, and the result is
    // const again.
    return const_cast<SimUnit *>(this)->find(name);
}

UnitParameter *SimUnit::find(int paraId, int subId) {
    for (auto &p : parameters) {
        if (p.def.paraId == paraId && p.def.subId == subId)
            return &p;
    }
    return nullptr;
}

const UnitParameter *SimUnit::find(int paraId, int subId) const {
    return const_cast<SimUnit *>(this)->find(paraId, subId);
}

// Programs are keyed by the paraId of the parameter that carries them. A unit without that
// parameter gives -1.
int SimUnit::ventilationProgramNumber() const {
    const UnitParameter *p = find(QStringLiteral("ZeitprogramString1"));
    return p ? p->def.paraId : -1;
}

int SimUnit::damperProgramNumber() const {
    const UnitParameter *p = find(QStringLiteral("ZeitprogramKlappeString1"));
    return p ? p->def.paraId : -1;
}

// Bit 7 of FeatureWord announces the damper: 130 has it set, 127 does not. A missing word counts
// as 0, and a Vel20 is never treated as having one.
bool SimUnit::hasAirDamper() const {
    const qint64 word = static_cast<qint64>(number(QStringLiteral("FeatureWord"), 0));
    return (word & 0x80) != 0 && unitProductId != product::Vel20;
}

// The fallback covers both a missing parameter and one holding a non-number, so callers work with
// units that lack some parameters.
double SimUnit::number(const QString &name, double fallback) const {
    const UnitParameter *p = find(name);
    if (!p || !p->value.is_number())
        return fallback;
    return p->value.get<double>();
}

// For computed values: a missing or Text parameter is silently left alone, and Integer ones are
// rounded. Unlike setValue() it does not move the centre of a swinging value, which update()
// depends on when it stores each swung result.
void SimUnit::setNumber(const QString &name, double value) {
    UnitParameter *p = find(name);
    if (!p)
        return;
    if (p->def.kind == ValueKind::Integer)
        p->value = static_cast<qint64>(std::llround(value));
    else if (p->def.kind == ValueKind::Real)
        p->value = value;
}

// Sets a value from outside the unit's own logic: only the type is checked, neither range nor
// writability. On failure nothing changes, and error may be null.
bool SimUnit::setValue(const QString &name, const json &value, QString *error) {
    UnitParameter *p = find(name);
    if (!p) {
        if (error)
            *error = QStringLiteral("unknown parameter %1").arg(name);
        return false;
    }
    bool ok = false;
    json converted = normalizedValue(p->def.kind, value, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("%1 needs a %2 value").arg(name, kindName(p->def.kind));
        return false;
    }
    p->value = converted;
    // The new value becomes the centre of the swing; otherwise the next update() would return to
    // the old one.
    if (isSwing(name))
        m_base[name] = converted.get<double>();
    if (name == QLatin1String("DrehzahlVentilatorZuluft") ||
        name == QLatin1String("DrehzahlVentilatorAbluft"))
        m_fanLevel = -1;
    return true;
}

// Time of the latest report, on a grid of updateRate minutes starting at reportEpoch. An offline
// unit stays at its last report, and without a positive rate or a valid epoch every moment counts
// as a report.
QDateTime SimUnit::reportTime(const QDateTime &now) const {
    if (!online)
        return lastReport;
    const qint64 rateMs = static_cast<qint64>(updateRate * 60000.0);
    if (rateMs <= 0 || !reportEpoch.isValid())
        return now;
    const qint64 elapsed = std::max<qint64>(0, reportEpoch.msecsTo(now));
    // Integer division drops the unfinished interval: with a rate of 5 and an epoch of 12:00,
    // 12:12 gives 720000 / 300000 = 2 whole intervals, hence 12:10.
    return reportEpoch.addMSecs(elapsed / rateMs * rateMs);
}

void SimUnit::setOnline(bool isOnline, const QDateTime &now) {
    // Repeating the current state must not restart the reporting grid or overwrite lastReport.
    if (isOnline == online)
        return;
    if (!isOnline) {
        // Must come before online is cleared, because reportTime() of an offline unit just returns
        // the old lastReport.
        lastReport = reportTime(now);
        online = false;
    } else {
        online = true;
        reportEpoch = now;
    }
}

void SimUnit::restart(const QDateTime &now) {
    // A restarted unit reports at once and then every updateRate minutes.
    reportEpoch = now;
    // The end times decide the level and the parameters are what clients read, so both are cleared
    // together.
    m_pauseEnd = {};
    m_burstEnd = {};
    setNumber(QStringLiteral("LueftungsPause"), 0);
    setNumber(QStringLiteral("LueftungsPauseRestzeit"), 0);
    setNumber(QStringLiteral("StosslueftungAktiv"), 0);
    setNumber(QStringLiteral("StosslueftungRestdauer"), 0);
}

// Not const, because it first brings the unit up to now. All time stamps, in the header and on
// each parameter, carry the same report time.
json SimUnit::snapshot(const QDateTime &now) {
    update(now);
    const QString stamp = wireTime(reportTime(now));
    json out = json::object();
    // A key listed in omitHeader is left out altogether, not sent as null; "parameters" in the
    // same set drops the whole parameter block below.
    auto header = [&](const char *key, const json &value) {
        if (!omitHeader.contains(QLatin1String(key)))
            out[key] = value;
    };
    header("guid", guid);
    header("softwareVersion", softwareVersion.toStdString());
    header("productId", productId);
    header("serialNumber", serialNumber.toStdString());
    header("identification", identification.toStdString());
    header("timeStamp", stamp.toStdString());
    header("updateRate", updateRate);
    if (omitHeader.contains(QLatin1String("parameters")))
        return out;
    json params = json::object();
    for (const UnitParameter &p : parameters) {
        json variable = json::object();
        variable["name"] = p.def.name.toStdString();
        variable["value"] = p.value;
        if (!p.def.unit.isEmpty())
            variable["unit"] = p.def.unit.toStdString();
        variable["typ"] = p.def.typ.toStdString();
        variable["definition"] = p.def.definition.toStdString();
        variable["description"] = QStringLiteral("[%1,%2]").arg(p.def.paraId).arg(p.def.subId).toStdString();
        variable["timeStamp"] = stamp.toStdString();
        params[p.def.name.toStdString()] = variable;
    }
    out["parameters"] = params;
    return out;
}

// An empty result means the write is acceptable. Existence, write access, type and range are
// tested in that order, so the first failure decides the error name. Bounds are inclusive.
QString SimUnit::checkWrite(int paraId, int subId, const json &value) const {
    const UnitParameter *p = find(paraId, subId);
    if (!p)
        return QStringLiteral("PARA_ACCESS_RES_ParameterDoesNotExist");
    if (!p->def.writable)
        return QStringLiteral("PARA_ACCESS_RES_AccessDenied");
    switch (p->def.kind) {
    case ValueKind::Integer:
        // A whole-number parameter takes a JSON integer only: 2.0 is a different type.
        if (!value.is_number_integer())
            return QStringLiteral("PARA_ACCESS_RES_InvalidDataType");
        if (value.get<double>() < p->def.min || value.get<double>() > p->def.max)
            return QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange");
        break;
    case ValueKind::Real:
        // A real parameter takes a floating-point number, 21.0 and not 21.
        if (!value.is_number_float())
            return QStringLiteral("PARA_ACCESS_RES_InvalidDataType");
        // NaN compares false with both bounds and would pass the range test without the isfinite()
        // check.
        if (!std::isfinite(value.get<double>()) || value.get<double>() < p->def.min ||
            value.get<double>() > p->def.max)
            return QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange");
        break;
    case ValueKind::Text:
        if (!value.is_string())
            return QStringLiteral("PARA_ACCESS_RES_InvalidDataType");
        // Counted after decoding UTF-8, so an umlaut counts as one character and not as two bytes.
        if (QString::fromStdString(value.get<std::string>()).size() > p->def.maxLength)
            return QStringLiteral("PARA_ACCESS_RES_StringIsEnd");
        break;
    }
    return {};
}

// Stores the value and carries out its side effects. Expects a value that passed checkWrite(), as
// the conversion result is not examined here.
void SimUnit::applyWrite(int paraId, int subId, const json &value, const QDateTime &now) {
    // Brings the unit up to now under the old settings first, so that expired timers are gone and
    // a fan transition starts from the present speed. The update at the end then derives the level
    // from the new value.
    update(now);
    UnitParameter *p = find(paraId, subId);
    if (!p)
        return;
    bool ok = false;
    p->value = normalizedValue(p->def.kind, value, &ok);
    const QString &name = p->def.name;
    if (name == QLatin1String("StosslueftungAktiv")) {
        if (p->value.get<qint64>() == 1) {
            const double minutes = number(QStringLiteral("DauerLuftstufe3"), 30);
            m_burstEnd = now.addSecs(static_cast<qint64>(minutes * 60));
            setNumber(QStringLiteral("StosslueftungRestdauer"), minutes);
        } else {
            m_burstEnd = {};
            setNumber(QStringLiteral("StosslueftungRestdauer"), 0);
        }
    } else if (name == QLatin1String("LueftungsPause")) {
        const double hours = p->value.get<double>();
        m_pauseEnd = hours > 0 ? now.addMSecs(static_cast<qint64>(hours * 3600000)) : QDateTime();
        // The remaining time counts tenths of a second: 2 hours give 72000, which matches the left
        // / 100 that update() computes from milliseconds. Writing 0 ends the pause.
        setNumber(QStringLiteral("LueftungsPauseRestzeit"), hours * 36000);
    } else if (name == QLatin1String("FilterWechselGeraet")) {
        if (p->value.get<qint64>() == 1) {
            // A filter life of 6 gives 6 * 30.6 = 183.6, stored as 184.
            setNumber(QStringLiteral("RestlaufzeitFilterGeraet"),
                      std::round(number(QStringLiteral("FilterStandzeitGeraet"), 6) * 30.6));
            setNumber(QStringLiteral("FilterMeldungGeraet"), 0);
        }
        // The acknowledgement is a trigger: the unit clears it once handled.
        p->value = 0;
    } else if (name == QLatin1String("ResetDevice") || name == QLatin1String("DeviceResetLT")) {
        restart(now);
    }
    update(now);
}

QString SimUnit::checkProgramWrite(int programNumber, const ProgramWrite &write) const {
    if (!programs.count(programNumber))
        return QStringLiteral("PARA_ACCESS_RES_ParameterDoesNotExist");
    // Ventilation programs accept 0 to 5, where 5 hands the level to autoLevel(); the damper
    // program accepts only 0 and 1.
    const int maxValue = programNumber == damperProgramNumber() ? 1 : 5;
    for (const auto &[day, points] : write.days) {
        if (day < 0 || day > 6)
            return QStringLiteral("PARA_ACCESS_RES_SubIdOutOfRange");
        for (const auto &[index, point] : points) {
            if (index < 0 || index > 9)
                return QStringLiteral("PARA_ACCESS_RES_SubIdOutOfRange");
            if (point.start < 0 || point.start > 1439 || point.value < 0 || point.value > maxValue)
                return QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange");
        }
    }
    return {};
}

// Expects a write that passed checkProgramWrite(): day and index are used as subscripts without
// another test.
void SimUnit::applyProgramWrite(int programNumber, const ProgramWrite &write, const QDateTime &now) {
    auto it = programs.find(programNumber);
    if (it == programs.end())
        return;
    for (const auto &[day, points] : write.days) {
        auto &target = it->second.days[day];
        // Only days named in the write are cleared. Writing just index 0 to a day of six points
        // leaves one point with replaceDays and all six without it.
        if (write.replaceDays)
            target.clear();
        for (const auto &[index, point] : points) {
            // Indexes may leave gaps: index 4 on a day of two points grows it to five, and points
            // 2 and 3 are default-constructed.
            if (static_cast<int>(target.size()) <= index)
                target.resize(index + 1);
            target[index] = point;
        }
    }
    update(now);
}

// Gives a level from 1 to 4, never off. Air quality sets the level and humidity can only raise it.
int SimUnit::autoLevel() const {
    const int sensitivity = static_cast<int>(number(QStringLiteral("SensorEmpfindlichkeit"), 2));
    const QString step = sensitivity == 1   ? QStringLiteral("Gering")
                         : sensitivity == 2 ? QStringLiteral("Mittel")
                                            : QStringLiteral("Hoch");
    const double voc = number(QStringLiteral("VocWert"), 600);
    int level = 1;
    for (int ls = 1; ls <= 3; ++ls) {
        // The last threshold reached wins. With the fallbacks 1100, 1400 and 1700, a reading of
        // 1450 passes the first two and gives level 3.
        if (voc >= number(QStringLiteral("VocEmpfindlichkeit%1LS%2").arg(step).arg(ls), 800 + 300 * ls))
            level = ls + 1;
    }
    const double humidity = number(QStringLiteral("RfWert"), 45);
    if (humidity > number(QStringLiteral("GrenzwertRelativeFeuchteLS3"), 70))
        level = std::max(level, 4);
    else if (humidity > number(QStringLiteral("GrenzwertRelativeFeuchteLS2"), 60))
        level = std::max(level, 3);
    return level;
}

// A pause beats a burst, and both beat the operating mode. Only the validity of the end times is
// tested, so update() has to clear expired ones first. Where the mode or program gives no answer,
// the current level is kept.
int SimUnit::computeLevel(const QDateTime &t) const {
    if (m_pauseEnd.isValid())
        return 0;
    if (m_burstEnd.isValid())
        return 4;
    const int current = static_cast<int>(number(QStringLiteral("AktLuftstufe"), 1));
    const UnitParameter *mode = find(QStringLiteral("Betriebsart"));
    if (!mode || !mode->value.is_number())
        return current;
    switch (mode->value.get<int>()) {
    case 0:
        return 0;
    case 1:
        return static_cast<int>(number(QStringLiteral("LuftstufeAnwahl"), current));
    case 2:
        return autoLevel();
    case 3: {
        auto it = programs.find(ventilationProgramNumber());
        if (it == programs.end())
            return current;
        const auto point = it->second.current(t);
        if (!point)
            return current;
        return point->value == 5 ? autoLevel() : std::clamp(point->value, 0, 4);
    }
    default:
        return current;
    }
}

// Moves both fans from the speed they had at the last level change towards the new level's speed.
// Without live data they jump there at once.
void SimUnit::updateFans(const QDateTime &t, int level) {
    auto target = [&](int lvl, int fan) {
        double speed = kFanSpeed[std::clamp(lvl, 0, 4)];
        if (lvl == 2)
            speed *= 1.0 + 0.03 * number(QStringLiteral("LuftstufenVerschiebungLS1"), 0);
        else if (lvl == 3)
            speed *= 1.0 + 0.03 * number(QStringLiteral("LuftstufenVerschiebungLS2"), 0);
        // Index 0 is the supply fan; the extract fan runs 40 lower unless the level is 0. Level 2
        // with a shift of 5 gives 1350 * 1.15 = 1552.5 and 1512.5.
        return fan == 0 ? speed : std::max(0.0, speed - 40.0 * (lvl > 0));
    };
    const QString names[2] = {QStringLiteral("DrehzahlVentilatorZuluft"),
                              QStringLiteral("DrehzahlVentilatorAbluft")};
    if (m_fanLevel < 0) {
        // First look: fans run at the configured speeds, or settled at the level's speed.
        for (int f = 0; f < 2; ++f) {
            const double start = liveData ? target(level, f) : number(names[f], target(level, f));
            m_fanFrom[f] = m_fanTo[f] = start;
        }
        m_fanLevel = level;
        m_fanChanged = t;
    } else if (level != m_fanLevel) {
        for (int f = 0; f < 2; ++f) {
            // Starts from the speed now shown, so a level change in the middle of a transition
            // causes no jump.
            m_fanFrom[f] = number(names[f], m_fanTo[f]);
            m_fanTo[f] = target(level, f);
        }
        m_fanLevel = level;
        m_fanChanged = t;
    }
    for (int f = 0; f < 2; ++f) {
        double speed = m_fanTo[f];
        if (liveData) {
            const double elapsed = std::max<qint64>(0, m_fanChanged.msecsTo(t));
            // Going from 1350 to 1850, after 6000 ms this gives 1850 - 500 * 0.368, about 1666.
            speed += (m_fanFrom[f] - m_fanTo[f]) * std::exp(-elapsed / kFanSettleMs);
            // The ripple is left out for a target of 0, so that a stopped fan settles at 0. guid
            // and f shift it so that units and fans do not move in step.
            if (m_fanTo[f] > 0)
                speed += 8.0 * std::sin(t.toSecsSinceEpoch() * 1.7 + guid + f);
        }
        setNumber(names[f], std::max(0.0, std::round(speed)));
    }
}

// The order matters: expired timers go first because computeLevel() only tests whether they are
// set, and measured values come before the level and the bypass, which read them.
void SimUnit::update(const QDateTime &now) {
    // An offline unit's values stay as they were at its last report.
    const QDateTime t = online ? now : lastReport;
    if (m_pauseEnd.isValid()) {
        const qint64 left = t.msecsTo(m_pauseEnd);
        if (left > 0) {
            setNumber(QStringLiteral("LueftungsPauseRestzeit"), static_cast<double>(left / 100));
        } else {
            m_pauseEnd = {};
            setNumber(QStringLiteral("LueftungsPauseRestzeit"), 0);
            setNumber(QStringLiteral("LueftungsPause"), 0);
        }
    }
    if (m_burstEnd.isValid()) {
        const qint64 left = t.msecsTo(m_burstEnd);
        if (left > 0) {
            // Rounded up, so the last started minute still shows 1 and 0 appears only once the
            // burst has ended.
            setNumber(QStringLiteral("StosslueftungRestdauer"), std::ceil(left / 60000.0));
        } else {
            m_burstEnd = {};
            setNumber(QStringLiteral("StosslueftungAktiv"), 0);
            setNumber(QStringLiteral("StosslueftungRestdauer"), 0);
        }
    }
    if (liveData) {
        const double seconds = static_cast<double>(t.toSecsSinceEpoch());
        for (const Swing &s : kSwings) {
            const QString name = QLatin1String(s.name);
            UnitParameter *p = find(name);
            if (!p || !p->value.is_number())
                continue;
            // The centre is captured before the first swung value overwrites the parameter;
            // swinging around the previous result would make it drift.
            if (!m_base.count(name))
                m_base[name] = p->value.get<double>();
            // Shifts the wave by unit and by period. The value depends only on time, so the number
            // of update() calls does not affect it.
            const double phase = (guid % 97) * 0.61 + s.periodSeconds;
            const double value =
                m_base[name] + s.amplitude * std::sin(2 * kPi * seconds / s.periodSeconds + phase);
            setNumber(name, std::max(s.floor, roundTo(value, s.decimals)));
        }
    }
    const int level = computeLevel(t);
    setNumber(QStringLiteral("AktLuftstufe"), level);
    if (find(QStringLiteral("DrehzahlVentilatorZuluft")) && find(QStringLiteral("DrehzahlVentilatorAbluft")))
        updateFans(t, level);
    if (hasAirDamper()) {
        auto it = programs.find(damperProgramNumber());
        if (it != programs.end()) {
            // With no active point in the program, Luftklappe keeps its value.
            if (const auto point = it->second.current(t))
                setNumber(QStringLiteral("Luftklappe"), point->value);
        }
    }
    if (liveData && find(QStringLiteral("BypassZustand"))) {
        // The bypass opens when the extract air is warmer than the switching temperature
        // and the outdoor air is cool enough to help.
        const double extract = number(QStringLiteral("TempAbluft"), 22);
        // With extract air at 25 and a switching temperature of 24, outdoor air at 22.9 opens the
        // bypass and 23 does not.
        const bool open = extract > number(QStringLiteral("BypassSchaltTemp"), 24) &&
                          number(QStringLiteral("TempAussenluft"), 10) < extract - 2;
        setNumber(QStringLiteral("BypassZustand"), open ? 1 : 0);
    }
}

} // namespace velsim

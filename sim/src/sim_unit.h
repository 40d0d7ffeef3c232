#pragma once

#include "parameter_catalogue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace velsim {

struct SwitchPoint {
    int start = 0; // minutes after midnight
    int value = 0;
    bool active = false;
};

struct TimeProgram {
    std::array<std::vector<SwitchPoint>, 7> days; // 0 = Sunday

    bool isEmpty() const;
    // The wire form: "{}" when empty, else days "0".."6" with consecutive switch points.
    json toJson() const;
    // The switch point in force at this local time, looking back over the week.
    std::optional<SwitchPoint> current(const QDateTime &localTime) const;
};

// A change of a time program as a client sent it: single switch points set in place,
// or (copy layout) whole days replaced.
struct ProgramWrite {
    bool replaceDays = false;
    std::vector<std::pair<int, std::vector<std::pair<int, SwitchPoint>>>> days;
};

struct UnitParameter {
    ParameterDef def;
    json value;
};

// Time stamps on the wire: local wall-clock time without zone, as the units report it.
QString wireTime(const QDateTime &time);

// One unit at the cloud service: its snapshot header, its parameters, its programs and
// its user slots. Measured values move with time when live data is on.
class SimUnit {
public:
    int guid = 0;
    int productId = 0;     // as the cloud reports it: 14676 for a unit behind a panel
    int unitProductId = 0; // the unit's own product id
    QString softwareVersion;
    QString serialNumber;
    QString identification;
    double updateRate = 5.0; // minutes
    QStringList omitHeader;
    bool liveData = true;
    std::vector<UnitParameter> parameters; // snapshot order
    std::map<int, TimeProgram> programs;   // by program number
    std::vector<json> userSlots;           // user slots: 0 or "" free, a text names a user
    QString manualPairingToken;

    // Reporting: an online unit's time stamp advances every updateRate minutes from the
    // epoch; an offline unit's stays at its last report.
    QDateTime reportEpoch;
    bool online = true;
    QDateTime lastReport; // of an offline unit

    UnitParameter *find(const QString &name);
    const UnitParameter *find(const QString &name) const;
    UnitParameter *find(int paraId, int subId);
    const UnitParameter *find(int paraId, int subId) const;

    int ventilationProgramNumber() const; // paraId of ZeitprogramString1, or -1
    int damperProgramNumber() const;      // paraId of ZeitprogramKlappeString1, or -1
    bool hasAirDamper() const;            // FeatureWord bit 7

    QDateTime reportTime(const QDateTime &now) const;
    void setOnline(bool isOnline, const QDateTime &now);
    void restart(const QDateTime &now);

    json snapshot(const QDateTime &now);

    // Empty when the write is allowed, else the unit's PARA_ACCESS_RES_* answer.
    QString checkWrite(int paraId, int subId, const json &value) const;
    void applyWrite(int paraId, int subId, const json &value, const QDateTime &now);
    QString checkProgramWrite(int programNumber, const ProgramWrite &write) const;
    void applyProgramWrite(int programNumber, const ProgramWrite &write, const QDateTime &now);

    // Brings derived and measured values up to this time (timers, running level, fans).
    void update(const QDateTime &now);

    // Stores a value directly, converted to the parameter's kind (scenario and admin use).
    bool setValue(const QString &name, const json &value, QString *error = nullptr);

private:
    double number(const QString &name, double fallback) const;
    void setNumber(const QString &name, double value);
    int computeLevel(const QDateTime &t) const;
    int autoLevel() const;
    void updateFans(const QDateTime &t, int level);

    QDateTime m_pauseEnd;
    QDateTime m_burstEnd;
    std::map<QString, double> m_base; // live values swing around these
    int m_fanLevel = -1;
    double m_fanFrom[2] = {0, 0};
    double m_fanTo[2] = {0, 0};
    QDateTime m_fanChanged;
};

json normalizedValue(ValueKind kind, const json &value, bool *ok);

} // namespace velsim

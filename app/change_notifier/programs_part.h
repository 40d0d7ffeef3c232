#pragma once

#include "change_notifier/state_core.h"

#include <QList>
#include <QObject>

#include <optional>

// The weekly time programs: loading a program, and the editing state of the time switch
// pages (which program, day, switch point, copy source and destinations). The edit
// operations join here as the pages need them.
class ProgramsPart : public QObject {
    Q_OBJECT

public:
    using UnitPtr = StateCore::UnitPtr;

    explicit ProgramsPart(StateCore &core, QObject *parent = nullptr);

    // Loads one program of the unit: seven days, or none (the reason is then in
    // timeProgramErrorText). A program the cloud could not read from the unit shows that
    // unit as offline.
    QCoro::Task<std::optional<QList<Weekday>>> getTimeProgram(UnitPtr unit, int programNumber);
    // The same for the unit being built, with the token its snapshot was read with: the
    // result and its own failure text, so that units loaded side by side never get each
    // other's message.
    struct LoadedProgram {
        std::optional<QList<Weekday>> days;
        QString error;
    };
    QCoro::Task<LoadedProgram> loadTimeProgram(UnitPtr unit, int programNumber, QString accessToken);

    const QString &timeProgramErrorText() const { return m_timeProgramErrorText; }

    std::optional<bool> isVentilationTimeProgram() const { return m_isVentilationTimeProgram; }
    // Set by the page that opens the time switch pages: yes the ventilation program, no the
    // air damper's.
    void setIsVentilationTimeProgram(bool ventilation) { m_isVentilationTimeProgram = ventilation; }
    std::optional<int> selectedWeekday() const { return m_selectedWeekday; }
    std::optional<int> selectedSwitchPointIndex() const { return m_selectedSwitchPointIndex; }
    std::optional<int> selectedWeekdaySource() const { return m_selectedWeekdaySource; }
    const QList<int> &selectedWeekdayDestinations() const { return m_selectedWeekdayDestinations; }

signals:
    void changed();

private:
    StateCore &m_core;
    QString m_timeProgramErrorText;
    std::optional<bool> m_isVentilationTimeProgram;
    std::optional<int> m_selectedWeekday;
    std::optional<int> m_selectedSwitchPointIndex;
    std::optional<int> m_selectedWeekdaySource;
    QList<int> m_selectedWeekdayDestinations;
};

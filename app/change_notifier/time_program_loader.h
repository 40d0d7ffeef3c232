#pragma once

#include "change_notifier/state_core.h"
#include "model/time_program.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// One weekly time program read from the cloud: seven days, or none with the reason.
struct LoadedTimeProgram {
    std::optional<QList<Weekday>> days;
    QString error;
};

// Loads one program of the unit with the token its snapshot was read with: the result
// and its own failure text, so that units loaded side by side never get each other's
// message. A program the cloud could not read from the unit shows that unit as offline.
// Both the unit list (building units) and the time program pages load through it.
QCoro::Task<LoadedTimeProgram> loadTimeProgram(StateCore &core, StateCore::UnitPtr unit, int programNumber,
                                               QString accessToken);

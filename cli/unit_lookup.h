#pragma once

#include "change_notifier/state_core.h"

#include <QString>

// Finds the unit a command-line argument names: a guid, or a display name that exactly
// one unit has (case ignored). An unknown or ambiguous name gives a German error that
// lists the candidates: the units with that name, else the units whose name contains
// the text, else all units.
struct UnitLookup {
    StateCore::UnitPtr unit;
    QString error; // empty when found
};
UnitLookup findUnit(const QString &argument, const StateCore::UnitList &units);

// "Küche (10103)": a unit as messages name it.
QString unitLabel(const VentilationUnit &unit);

// The unit type as the catalogue names it ("Vel50", "Vel30", "Vel20", "VelOra"; "" when
// the app does not know it). The controller's identification ("Vel-RT") is another text.
QString unitTypeName(const VentilationUnit &unit);
// Whether the text names the unit's type or its controller identification (case ignored).
bool isOfType(const VentilationUnit &unit, const QString &type);

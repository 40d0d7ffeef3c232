#pragma once

#include "model/ventilation_unit.h"

#include <memory>

// The unit types, chosen by product id. Units are shared as
// std::shared_ptr<VentilationUnit>; kind() (or the helpers below) tells the type.

struct Vel20 : VentilationUnit {
    // A Vel20 never has an air damper, whatever its equipment word says.
    Vel20() { hasAirDamper = false; }
    VentilationUnitKind kind() const override { return VentilationUnitKind::Vel20; }
};

struct Vel30 : VentilationUnit {
    VentilationUnitKind kind() const override { return VentilationUnitKind::Vel30; }
};

struct Vel50 : VentilationUnit {
    std::optional<Variable> temperatureOutdoorAir;      // "TempAussenluft"
    std::optional<Variable> bypassSwitchingTemperature; // "BypassSchaltTemp"
    std::optional<Variable> bypassState;                // "BypassZustand"
    VentilationUnitKind kind() const override { return VentilationUnitKind::Vel50; }
};

struct VelOra : VentilationUnit {
    std::optional<Variable> bypassSwitchingTemperature; // "BypassSchaltTemp"
    std::optional<Variable> bypassState;                // "BypassZustand"
    VentilationUnitKind kind() const override { return VentilationUnitKind::VelOra; }
};

// A product id behind a control panel that the app does not know, and the empty placeholder.
struct UnknowVentilationUnit : VentilationUnit {
    VentilationUnitKind kind() const override { return VentilationUnitKind::Unknown; }
};

// A new unit of the given type with all defaults.
std::shared_ptr<VentilationUnit> makeVentilationUnit(VentilationUnitKind kind);

// The bypass variables exist only in Vel50 and VelOra; nullptr for other types.
std::optional<Variable> *bypassSwitchingTemperatureOf(VentilationUnit &unit);
const std::optional<Variable> *bypassSwitchingTemperatureOf(const VentilationUnit &unit);
std::optional<Variable> *bypassStateOf(VentilationUnit &unit);
const std::optional<Variable> *bypassStateOf(const VentilationUnit &unit);

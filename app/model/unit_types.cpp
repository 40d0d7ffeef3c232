/*
 * Creates unit objects by kind and gives access to the bypass variables that just two of the types
 * declare. The accessors test kind() before casting down, so kind() must match the real type. The
 * returned pointer refers into the unit and must not outlive it.
 */
#include "model/unit_types.h"

std::shared_ptr<VentilationUnit> makeVentilationUnit(VentilationUnitKind kind) {
    switch (kind) {
    case VentilationUnitKind::Vel20:
        return std::make_shared<Vel20>();
    case VentilationUnitKind::Vel30:
        return std::make_shared<Vel30>();
    case VentilationUnitKind::Vel50:
        return std::make_shared<Vel50>();
    case VentilationUnitKind::VelOra:
        return std::make_shared<VelOra>();
    case VentilationUnitKind::Unknown:
        break;
    }
    // Standing after the switch, this also covers a value outside the enumerators, so the caller
    // gets a unit and not null.
    return std::make_shared<UnknowVentilationUnit>();
}

std::optional<Variable> *bypassSwitchingTemperatureOf(VentilationUnit &unit) {
    if (unit.kind() == VentilationUnitKind::Vel50)
        return &static_cast<Vel50 &>(unit).bypassSwitchingTemperature;
    if (unit.kind() == VentilationUnitKind::VelOra)
        return &static_cast<VelOra &>(unit).bypassSwitchingTemperature;
    // nullptr means the type has no such variable; a pointer to an empty optional means it has one
    // without a value.
    return nullptr;
}

const std::optional<Variable> *bypassSwitchingTemperatureOf(const VentilationUnit &unit) {
    return bypassSwitchingTemperatureOf(const_cast<VentilationUnit &>(unit));
}

std::optional<Variable> *bypassStateOf(VentilationUnit &unit) {
    if (unit.kind() == VentilationUnitKind::Vel50)
        return &static_cast<Vel50 &>(unit).bypassState;
    if (unit.kind() == VentilationUnitKind::VelOra)
        return &static_cast<VelOra &>(unit).bypassState;
    return nullptr;
}

const std::optional<Variable> *bypassStateOf(const VentilationUnit &unit) {
    return bypassStateOf(const_cast<VentilationUnit &>(unit));
}

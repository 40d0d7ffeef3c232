#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace velsim {

using json = nlohmann::ordered_json;

enum class ValueKind { Integer, Real, Text };

// Which units carry a parameter.
enum class Carriers {
    All,         // every unit
    BypassUnits, // Vel50, VelOra and unknown units behind a panel (temperature outdoor air, bypass)
    Panel,       // units reported through a PN-X2 control panel
};

struct ParameterDef {
    QString name;
    int paraId = 0;
    int subId = 0;
    ValueKind kind = ValueKind::Integer;
    double min = 0;
    double max = 0;
    int maxLength = 0; // text parameters
    bool writable = false;
    QString unit;
    QString typ;
    QString definition;
    json defaultValue;
    Carriers carriers = Carriers::All;
};

// The device parameters the simulated units carry, with their addresses, ranges and
// plausible defaults. A scenario can add parameters or override single fields.
const std::vector<ParameterDef> &builtInCatalogue();

// Product ids as the cloud reports them.
namespace product {
constexpr int Vel50 = 14675;
constexpr int Vel30 = 14677;
constexpr int PanelPNX2 = 14676;
constexpr int Vel20 = 14682;
constexpr int VelOra = 14689;
} // namespace product

// Does a unit with this reported product id (and, behind a panel, this unit product id)
// carry parameters of the given group?
bool carries(Carriers carriers, int productId, int unitProductId);

QString kindName(ValueKind kind);

} // namespace velsim

#include "lists/ventilation_unit_types_list.h"

namespace {

constexpr int kVel50ProductId = 14675;
constexpr int kVel30ProductId = 14677;
constexpr int kControlPanelProductId = 14676;

} // namespace

QList<VentilationUnitTypesList> VentilationUnitTypesList::list(std::optional<int> selectedUnitProductId) {
    const VentilationUnitTypesList vel30(QStringLiteral("Vel-30"), 0);
    const QList<VentilationUnitTypesList> vel50Family{
        {QStringLiteral("Vel50"), 1},    {QStringLiteral("Vel50QZ"), 2}, {QStringLiteral("Vel50T"), 3},
        {QStringLiteral("Vel80/90"), 4}, {QStringLiteral("Vel20"), 5},
    };

    // Behind a control panel (or before a unit is chosen) the model cannot be told
    // from the product id, so every model is offered.
    if (!selectedUnitProductId || *selectedUnitProductId == kControlPanelProductId)
        return QList<VentilationUnitTypesList>{vel30} + vel50Family;
    if (*selectedUnitProductId == kVel50ProductId)
        return vel50Family;
    if (*selectedUnitProductId == kVel30ProductId)
        return {vel30};
    return {};
}

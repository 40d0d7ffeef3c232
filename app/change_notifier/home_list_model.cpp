#include "change_notifier/home_list_model.h"

#include "change_notifier/units_part.h"
#include "foundation/branding.h"
#include "lists/selection_lists.h"
#include "model/snapshot_mapping.h"

#include <algorithm>

namespace {} // namespace

HomeListModel::HomeListModel(StateCore &core, UnitsPart &units, QObject *parent)
    : QAbstractListModel(parent)
    , m_core(core)
    , m_units(units) {
    m_rows = core.displayedVentilationUnits();
}

namespace {

// The same units in the same order, though some may be reloaded objects.
bool sameGuids(const StateCore::UnitList &a, const StateCore::UnitList &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &left, const auto &right) {
        return left && right && left->guid && left->guid == right->guid;
    });
}

} // namespace

void HomeListModel::follow() {
    const StateCore::UnitList &displayed = m_core.displayedVentilationUnits();
    if (displayed != m_rows && sameGuids(displayed, m_rows)) {
        // A unit was reloaded: its row changes in place, so the list keeps its position.
        m_rows = displayed;
    } else if (displayed != m_rows) {
        const bool countChanges = displayed.size() != m_rows.size();
        beginResetModel();
        m_rows = displayed;
        endResetModel();
        if (countChanges)
            emit countChanged();
        return;
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int HomeListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

StateCore::UnitPtr HomeListModel::unitAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

QVariant HomeListModel::data(const QModelIndex &index, int role) const {
    const StateCore::UnitPtr unitPtr = unitAt(index.row());
    if (!unitPtr)
        return {};
    const VentilationUnit &unit = *unitPtr;
    const qint64 guid = unit.guid.value_or(0);
    const bool nothingSelected = m_units.selectedProductId() == 0 && m_units.selectedFeatureWord() == 0;
    const bool matches = nothingSelected || (unit.productId == m_units.selectedProductId() &&
                                             featureWordOf(unit) == m_units.selectedFeatureWord());
    switch (role) {
    case GuidRole:
        return guid;
    case NameRole:
        return unit.nameLueftung ? unit.nameLueftung->toText() : QString();
    case ProductIdRole:
        return unit.productId.value_or(0);
    case FeatureWordRole:
        return featureWordOf(unit).value_or(0);
    case IsOnlineRole:
        return unit.isOnline;
    case UpdateNecessaryRole:
        return isFirmwareUpdateNecessary(unit);
    case IsSelectedRole:
        return m_units.unitsForModification().contains(guid);
    case MatchesSelectionRole:
        return matches;
    case IsSelectableRole:
        return matches && unit.isOnline;
    case TooltipMessageRole:
        return m_units.getTooltipMessageText(guid);
    case DeviceErrorTextRole:
        return unit.deviceError ? unit.deviceError->shortDescription.value_or(QString()) : QString();
    case HasDeviceErrorRole:
        return unit.deviceError.has_value();
    case LoadFailureTextRole:
        return UnitsPart::loadFailureText(unit);
    case FilterMessageDueRole:
        return unit.filterMessage && unit.filterMessage->numberValue() == 1.0;
    case OperationModeTextRole:
        return labelForVariable(OperationModeList::displayList(), unit.operationMode);
    case VentilationLevelTextRole:
        return labelForVariable(VentilationLevelList::displayList(), unit.ventilationLevel);
    case RemainingTermFilterTextRole:
        return unit.remainingTermFilter
                   ? unit.remainingTermFilter->toText() + QStringLiteral(" Tage Filterwechsel")
                   : QString();
    case ImagePathRole:
        return getCorrectImagePath(unit.unitName ? std::optional<QString>(unit.unitName->toText())
                                                 : std::nullopt);
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeListModel::roleNames() const {
    return {
        {GuidRole, "guid"},
        {NameRole, "name"},
        {ProductIdRole, "productId"},
        {FeatureWordRole, "featureWord"},
        {IsOnlineRole, "isOnline"},
        {UpdateNecessaryRole, "updateNecessary"},
        {IsSelectedRole, "isSelected"},
        {MatchesSelectionRole, "matchesSelection"},
        {IsSelectableRole, "isSelectable"},
        {TooltipMessageRole, "tooltipMessage"},
        {DeviceErrorTextRole, "deviceErrorText"},
        {FilterMessageDueRole, "filterMessageDue"},
        {OperationModeTextRole, "operationModeText"},
        {VentilationLevelTextRole, "ventilationLevelText"},
        {RemainingTermFilterTextRole, "remainingTermFilterText"},
        {ImagePathRole, "imagePath"},
        {HasDeviceErrorRole, "hasDeviceError"},
        {LoadFailureTextRole, "loadFailureText"},
    };
}

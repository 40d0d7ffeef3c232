/*
 * Shows two lists that belong to other objects, found units and paired users, as Qt list models.
 * The models keep references and no copies, so the owner must bracket its own changes with the
 * begin and end calls, or views work with stale row counts. A tick on a paired user travels the
 * other way: setData passes it to the owner's callback, which changes the list and reports the row
 * back through rowChanged.
 */
#include "change_notifier/pairing_models.h"

#include "model/discovery_reply.h"

// The list is kept by reference and must outlive the model.
FoundUnitsModel::FoundUnitsModel(const StateCore::UnitList &units, AlreadyPaired alreadyPaired,
                                 QObject *parent)
    : QAbstractListModel(parent)
    , m_units(units)
    , m_alreadyPaired(std::move(alreadyPaired)) {}

int FoundUnitsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_units.size());
}

QVariant FoundUnitsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_units.size() || !m_units[index.row()])
        return {};
    const VentilationUnit &unit = *m_units[index.row()];
    switch (role) {
    case IdentificationRole:
    case Qt::DisplayRole:
        return unit.identification.value_or(QString());
    case SerialNumberRole:
        return unit.serialNumber.value_or(QString());
    case SoftwareVersionRole:
        return unit.softwareVersion.value_or(QString());
    case IpAddressRole:
        return unit.ipAddress.value_or(QString());
    case ProductIdRole:
        return unit.productId.value_or(0);
    case AlreadyPairedRole:
        // Asked afresh on each read, so the mark has no stored state. The callback must be
        // callable, as an empty std::function throws.
        return m_alreadyPaired(unit.serialNumber.value_or(QString()));
    case NeedsFirmwareUpdateRole:
        return foundUnitNeedsFirmwareUpdate(unit);
    default:
        return {};
    }
}

QHash<int, QByteArray> FoundUnitsModel::roleNames() const {
    return {{IdentificationRole, "identification"},
            {SerialNumberRole, "serialNumber"},
            {SoftwareVersionRole, "softwareVersion"},
            {IpAddressRole, "ipAddress"},
            {ProductIdRole, "productId"},
            {AlreadyPairedRole, "alreadyPaired"},
            {NeedsFirmwareUpdateRole, "needsFirmwareUpdate"}};
}

// Must run before the unit is added, because the new row is taken from the current size: with
// three units in the list it announces row 3. endAppend follows once the unit is in.
void FoundUnitsModel::beginAppend() {
    const int row = static_cast<int>(m_units.size());
    beginInsertRows({}, row, row);
}

void FoundUnitsModel::endAppend() {
    endInsertRows();
}

// Needed because a change in the user's units leaves this list untouched, so views would not ask
// for the marks again.
void FoundUnitsModel::refreshPairedMarks() {
    if (!m_units.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(m_units.size()) - 1), {AlreadyPairedRole});
}

PairedUsersModel::PairedUsersModel(const QList<PairedUser> &users, SetSelected setSelected, QObject *parent)
    : QAbstractListModel(parent)
    , m_users(users)
    , m_setSelected(std::move(setSelected)) {}

int PairedUsersModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_users.size());
}

QVariant PairedUsersModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    const PairedUser &user = m_users[index.row()];
    switch (role) {
    case SlotIndexRole:
        // The slot number the unit gave, which can differ from the row once entries have been
        // removed.
        return user.index;
    case NameRole:
    case Qt::DisplayRole:
        return user.name;
    case IsSelectedRole:
        return user.isSelected;
    default:
        return {};
    }
}

bool PairedUsersModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || index.row() >= m_users.size() || role != IsSelectedRole)
        return false;
    // The list is read-only here. The owner's callback makes the change and emits dataChanged
    // through rowChanged, so no signal is sent at this point.
    m_setSelected(index.row(), value.toBool());
    return true;
}

// Qt's item views ask for this flag before they edit; setData still refuses roles other than the
// tick.
Qt::ItemFlags PairedUsersModel::flags(const QModelIndex &index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> PairedUsersModel::roleNames() const {
    return {{SlotIndexRole, "slotIndex"}, {NameRole, "name"}, {IsSelectedRole, "isSelected"}};
}

void PairedUsersModel::rowChanged(int row) {
    emit dataChanged(index(row), index(row), {IsSelectedRole});
}

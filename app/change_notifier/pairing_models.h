#pragma once

#include "change_notifier/state_core.h"

#include <QAbstractListModel>

#include <functional>

// The units found by LAN discovery, as the list page shows them: one row per reply, in
// the order they arrived. Reads the discovery part's list; the part reports each change.
class FoundUnitsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdentificationRole = Qt::UserRole + 1,
        SerialNumberRole,
        SoftwareVersionRole,
        IpAddressRole,
        ProductIdRole,
        AlreadyPairedRole,       // the signed-in user has this unit (green check mark)
        NeedsFirmwareUpdateRole, // too old to be paired (red warning sign)
    };

    using AlreadyPaired = std::function<bool(const QString &serialNumber)>;

    FoundUnitsModel(const StateCore::UnitList &units, AlreadyPaired alreadyPaired, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Called by the owner after the list changed.
    void beginAppend();
    void endAppend();
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    // The user's units changed: the check marks may have.
    void refreshPairedMarks();

private:
    const StateCore::UnitList &m_units;
    AlreadyPaired m_alreadyPaired;
};

// The users a unit reports as paired with it, with the tick that frees their slot.
class PairedUsersModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SlotIndexRole = Qt::UserRole + 1, NameRole, IsSelectedRole };

    using SetSelected = std::function<void(int row, bool selected)>;

    PairedUsersModel(const QList<PairedUser> &users, SetSelected setSelected, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void rowChanged(int row);

private:
    const QList<PairedUser> &m_users;
    SetSelected m_setSelected;
};

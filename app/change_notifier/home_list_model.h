#pragma once

#include "change_notifier/state_core.h"

#include <QAbstractListModel>

class UnitsPart;

// The home page's list: one row per displayed unit, with what a card shows as roles.
// It follows the state object's notification (its part calls follow()): a different list
// (search, filter, reload, sort) resets the model, the same list updates every row in
// place, so bindings never need a revision counter.
class HomeListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        GuidRole = Qt::UserRole + 1,
        NameRole,
        ProductIdRole,
        FeatureWordRole,
        IsOnlineRole,
        UpdateNecessaryRole,
        IsSelectedRole,
        MatchesSelectionRole,
        IsSelectableRole,
        TooltipMessageRole,
        DeviceErrorTextRole,
        FilterMessageDueRole,
        OperationModeTextRole,
        VentilationLevelTextRole,
        RemainingTermFilterTextRole,
        ImagePathRole,
        HasDeviceErrorRole,
        LoadFailureTextRole,
    };

    HomeListModel(StateCore &core, UnitsPart &units, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The unit of a row, or nullptr.
    StateCore::UnitPtr unitAt(int row) const;

    // Takes the displayed list as it is now.
    void follow();

signals:
    void countChanged();

private:
    StateCore &m_core;
    UnitsPart &m_units;
    StateCore::UnitList m_rows; // the displayed list as the model last published it
};

/*
 * Serves rows of named values to Qt views through numbered roles. The numbers start at
 * Qt::UserRole + 1 and follow the order of m_roles; roleNames() hands them out and data()
 * subtracts the same offset, so both must change together.
 */
#include "change_notifier/variant_rows_model.h"

VariantRowsModel::VariantRowsModel(QByteArrayList roles, Builder build, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
    , m_build(std::move(build)) {}

void VariantRowsModel::refresh() {
    QList<QVariantMap> rows = m_build();
    if (rows.size() == m_rows.size()) {
        if (rows == m_rows)
            return;
        m_rows = std::move(rows);
        // Two empty lists compare equal above, so there is at least one row here and both indexes
        // are valid.
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

int VariantRowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VariantRowsModel::data(const QModelIndex &index, int role) const {
    const int column = role - (Qt::UserRole + 1);
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> VariantRowsModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles[i]);
    return names;
}

#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>

#include <functional>

// A small list model for the pages whose rows are a handful of values read from the
// state object: the rows are built by a function (one map per row, keyed by role name)
// and rebuilt by refresh(). The same number of rows updates them in place, so the
// views keep their state; another number resets the model.
class VariantRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using Builder = std::function<QList<QVariantMap>()>;

    VariantRowsModel(QByteArrayList roles, Builder build, QObject *parent = nullptr);

    void refresh();
    const QList<QVariantMap> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QByteArrayList m_roles;
    Builder m_build;
    QList<QVariantMap> m_rows;
};

#pragma once

// Rows of one value type (a Q_GADGET registered with QML_VALUE_TYPE) as QML's Repeater
// takes them: a list of that type's values. A delegate declares the type
// ("required property infoLink modelData"), so the QML linter checks every member it reads.

#include <QList>
#include <QVariant>
#include <QVariantList>

template <typename Row> QVariantList toVariantList(const QList<Row> &rows) {
    QVariantList list;
    list.reserve(rows.size());
    for (const Row &row : rows)
        list << QVariant::fromValue(row);
    return list;
}

#pragma once

#include "model/variable.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>

// The equipment of the selected unit that decides which choices a picker offers.
// The state object fills it from its current unit.
struct UnitEquipment {
    bool offModeUnavailable = false;
    bool hasVocSensor = true;
};

// One choice of a picker: the text shown and the whole number stored in the unit
// and sent in commands. It is also the base of every list class. Entries are told
// apart by their label alone.
class SelectionList {
public:
    SelectionList() = default;
    SelectionList(QString label, int value)
        : label(std::move(label))
        , value(value) {}

    QString label;
    int value = 0;

    friend bool operator==(const SelectionList &a, const SelectionList &b) { return a.label == b.label; }
};

inline size_t qHash(const SelectionList &entry, size_t seed = 0) noexcept {
    return qHash(entry.label, seed);
}

template <> struct std::hash<SelectionList> {
    std::size_t operator()(const SelectionList &entry) const noexcept { return qHash(entry.label); }
};

// The label of the first entry whose value equals the stored value; nothing when
// the list has no such entry.
template <class Entry> std::optional<QString> labelForValue(const QList<Entry> &entries, int value) {
    for (const Entry &entry : entries) {
        if (entry.value == value)
            return entry.label;
    }
    return std::nullopt;
}

// The label for a stored whole number (a real 1.0 counts as 1); empty when there is no
// value, it is not whole or the list has no entry for it.
template <class Entry>
QString labelForVariable(const QList<Entry> &entries, const std::optional<Variable> &variable) {
    if (!variable)
        return QString();
    const std::optional<qint64> value = variable->wholeNumber();
    // Beyond int no entry can match (a cast would wrap 2^32 + 3 to 3).
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return QString();
    return labelForValue(entries, int(*value)).value_or(QString());
}

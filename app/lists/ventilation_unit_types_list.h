#pragma once

#include "lists/selection_list.h"

#include <QList>

#include <optional>

// The model names that can be chosen for a unit being paired, by the product id of
// the unit selected during pairing (nullopt: no unit selected).
class VentilationUnitTypesList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<VentilationUnitTypesList> list(std::optional<int> selectedUnitProductId);
};

#pragma once

// Units built in a test: a completely read Vel50 (or Vel30 for product id 14677) with a
// name and an equipment word, and the variables to fill further fields with.

#include "model/unit_types.h"

#include <memory>

namespace statetest {

inline Variable textVariable(const QString &text) {
    return Variable(text, Parameter{1, 0});
}
inline Variable intVariable(qint64 value) {
    return Variable(value, Parameter{2, 0});
}

inline std::shared_ptr<VentilationUnit> unit(qint64 guid, const QString &name, int productId = 14675,
                                             qint64 featureWord = 141) {
    auto u =
        makeVentilationUnit(productId == 14677 ? VentilationUnitKind::Vel30 : VentilationUnitKind::Vel50);
    u->guid = guid;
    u->productId = productId;
    u->softwareVersion = QStringLiteral("V1.35");
    u->nameLueftung = textVariable(name);
    u->featureWord = intVariable(featureWord);
    u->filterMessage = intVariable(0);
    u->isSupported = true;
    return u;
}

} // namespace statetest

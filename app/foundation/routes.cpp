/*
 * Looks names up by scanning routeTable row by row, with pageFileOf relying on pageOfRoute for
 * slash names.
 */
#include "foundation/routes.h"

namespace routes {

const QStringList &allRoutes() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const QStringList names = [] {
        QStringList list;
        list.reserve(static_cast<qsizetype>(routeTable.size()));
        for (const auto &entry : routeTable)
            list.append(QString::fromLatin1(entry.route));
        return list;
    }();
    return names;
}

QString pageOfRoute(const QString &route) {
    for (const auto &entry : routeTable) {
        if (route == QLatin1String(entry.route))
            return QString::fromLatin1(entry.page);
    }
    return {};
}

QString pageFileOf(const QString &name) {
    // "/MyProfilPage" becomes "MyProfilePage" through the table, so stripping the slash would not
    // do.
    if (name.startsWith(QLatin1Char('/')))
        return pageOfRoute(name);
    return name;
}

} // namespace routes

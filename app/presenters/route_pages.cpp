#include "presenters/route_pages.h"

#include "foundation/routes.h"

QString RoutePages::pageFile(const QString &name) {
    return routes::pageFileOf(name);
}

/*
 * Passes a page name to routes::pageFileOf() and returns its file.
 */
#include "ui/qml/route_pages.h"

#include "main/routes.h"

QString RoutePages::pageFile(const QString &name) {
    return routes::pageFileOf(name);
}

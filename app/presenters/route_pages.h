#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The route table (main/routes.h) as QML reads it: the page stack asks it which file in
// views/ shows an entry. QML keeps no list of its own.
class RoutePages : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The page file of a route or page kind without folder and ".qml", or an empty text
    // for a name that is no route ("/NoSuchPage").
    Q_INVOKABLE static QString pageFile(const QString &name);
};

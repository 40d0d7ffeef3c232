#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The model of a page's own dialog on the page stack: the argument it was opened with.
class PageDialog : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant argument READ argument CONSTANT)

public:
    explicit PageDialog(QVariant argument, QObject *parent = nullptr)
        : QObject(parent)
        , m_argument(std::move(argument)) {}
    QVariant argument() const { return m_argument; }

private:
    QVariant m_argument;
};

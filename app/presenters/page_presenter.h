#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ChangeProvider;

// Base of the presenters of pages that exist once for the maker and once for the third
// branding: `aurelo` picks the third branding's version.
class BrandingPagePresenter : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool aurelo READ aurelo WRITE setAurelo NOTIFY changed)

public:
    using QObject::QObject;

    bool aurelo() const { return m_aurelo; }
    void setAurelo(bool aurelo);

signals:
    void changed();

private:
    bool m_aurelo = false;
};

// Base of the presenters of pages about the open unit: they follow the state object
// (the app's, unless another is set) and change whenever it does.
class StatePagePresenter : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("change_notifier/change_provider.h")
    Q_PROPERTY(ChangeProvider *provider READ provider WRITE setProvider NOTIFY changed)

public:
    explicit StatePagePresenter(QObject *parent = nullptr);

    ChangeProvider *provider() const { return m_provider; }
    void setProvider(ChangeProvider *provider);

signals:
    void changed();

private:
    QPointer<ChangeProvider> m_provider;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_statusConnection;
};

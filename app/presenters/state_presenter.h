#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ChangeProvider;
class StateCore;
class UnitsPart;

// The base of every presenter: it follows one state object (the one made at start-up,
// unless QML or a test sets another as `provider`) and, after each notification of its
// core (changed, and statusChangedAlone, which ends a loading display unnoticed) and each step of
// a change's progress (the list grows between those notifications), calls stateChanged(). The default tells
// the page with changed(); a presenter that keeps values of its own recomputes them there and emits changed()
// itself.
class StatePresenter : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("change_notifier/change_provider.h")
    Q_PROPERTY(ChangeProvider *provider READ provider WRITE setProvider NOTIFY changed)

public:
    explicit StatePresenter(QObject *parent = nullptr);

    ChangeProvider *provider() const { return m_provider; }
    // Follows another state object from now on; the presenter recomputes at once.
    void setProvider(ChangeProvider *provider);

signals:
    void changed();

protected:
    // Only while there is a state object (provider() is not null).
    StateCore &core() const;
    UnitsPart &units() const;
    // The same core, nullptr while there is no state object.
    StateCore *coreOrNull() const;
    // Called after every notification of the state object (and when it is replaced).
    virtual void stateChanged() { emit changed(); }
    // Recomputes now: derived constructors call it once they are complete (stateChanged
    // is virtual). Without a state object the page is only told to read again.
    void follow();

private:
    void connectProvider();

    QPointer<ChangeProvider> m_provider;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_progressConnection;
};

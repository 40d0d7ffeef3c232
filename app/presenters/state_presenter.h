#pragma once

#include <QObject>

class ChangeProvider;
class StateCore;
class UnitsPart;

// Base of the page presenters: the state object they read (the one made at start-up, or
// the one a test hands in) and one call of stateChanged() after each of its notifications.
class StatePresenter : public QObject {
    Q_OBJECT

public:
    explicit StatePresenter(QObject *parent = nullptr);

    // Follows another state object from now on (tests); the app uses the start-up one.
    void setProvider(ChangeProvider *provider);
    ChangeProvider *provider() const { return m_provider; }

protected:
    StateCore &core() const;
    UnitsPart &units() const;
    // Called after every notification of the state object (and when it is replaced);
    // recompute and emit what changed.
    virtual void stateChanged() = 0;
    // Derived constructors call this once they are complete (stateChanged is virtual).
    void follow();

private:
    ChangeProvider *m_provider = nullptr;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_statusConnection;
};

#pragma once

#include "change_notifier/state_core.h"

#include <QList>
#include <QObject>

class UnitsPart;

// The accounts: sign-in (also silently at start), sign-out, registration, password reset
// and change, deletion and the view mode, with the accounts stored on this machine.
// Owns whether this is the account's first sign-in here, and the stored accounts.
class AccountPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNewUser READ isNewUser NOTIFY changed)

public:
    AccountPart(StateCore &core, UnitsPart &units, QObject *parent = nullptr);

    bool isNewUser() const { return m_isNewUser; }
    const QList<User> &localUsers() const { return m_localUsers; }

signals:
    void changed();

private:
    StateCore &m_core;
    UnitsPart &m_units;
    bool m_isNewUser = false;
    QList<User> m_localUsers;
};

#pragma once

#include "change_notifier/state_core.h"

#include <QObject>

// The base of every part of the state object: it holds the shared core, passes each
// change of the core on as its own `changed()` (after `refreshModels()`, so the part's
// list models follow first) and calls `resetForNewSession()` at every sign-in and
// sign-out. A part without state of its own session overrides neither.
class StatePart : public QObject {
    Q_OBJECT

public:
    explicit StatePart(StateCore &core, QObject *parent = nullptr);

signals:
    void changed();

protected:
    virtual void refreshModels() {}
    virtual void resetForNewSession() {}

    StateCore &m_core;
};

#pragma once

#include <QObject>
#include <QStringList>
#include <QTextStream>

class NavEntry;
class Navigator;

// The dialogs of the state object without a window: every dialog entry that reaches the
// page stack is written to standard error as "title: text" and closed again on the next
// event-loop turn, so that the operation waiting for it goes on. A dialog raised by the
// state object always reports a failure (a command refused, a request that failed, a
// sign-in that did not work), so the command that raised one ends with exit code 1.
class ConsoleDialogs : public QObject {
    Q_OBJECT

public:
    ConsoleDialogs(Navigator &navigator, QTextStream &err, QObject *parent = nullptr);

    // The texts written so far, in order.
    const QStringList &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }

private:
    void entryPushed(NavEntry *entry);

    Navigator &m_navigator;
    QTextStream &m_err;
    QStringList m_messages;
};

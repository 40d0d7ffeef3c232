#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Navigator;

// One entry of the page stack: a page (route name such as "/HomePage", or the page
// kind of a page opened without a route, such as "WebViewPage") or a dialog (its kind,
// with a model the dialog layer draws). Entries are created and owned by the Navigator
// and deleted on the event-loop turn after they have left the stack.
class NavEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(int entryId READ entryId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant argument READ argument CONSTANT)
    Q_PROPERTY(bool isDialog READ isDialog CONSTANT)
    Q_PROPERTY(QObject *model READ model CONSTANT)
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT)
    Q_PROPERTY(bool backAllowed READ backAllowed WRITE setBackAllowed NOTIFY backAllowedChanged)
    Q_PROPERTY(bool onStack READ isOnStack NOTIFY removedFromStack)

public:
    enum class Kind { Page, Dialog };

    ~NavEntry() override;

    int entryId() const { return m_id; }
    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QVariant argument() const { return m_argument; }
    bool isDialog() const { return m_kind == Kind::Dialog; }
    QObject *model() const { return m_model; }
    bool barrierDismissible() const { return m_barrierDismissible; }
    bool isOnStack() const;

    // The back action (system back, app-bar back button) is refused while backAllowed is
    // false or the guard answers false; pages bind it to "not loading".
    bool backAllowed() const { return m_backAllowed; }
    void setBackAllowed(bool allowed);
    void setBackGuard(std::function<bool()> guard);
    bool allowsBack() const;

    // Completes once the entry has left the stack, however it was removed, with the
    // result given to pop(). The waiting code resumes on the next event-loop turn, after
    // the operation that removed the entry has finished.
    QCoro::Task<QVariant> whenRemoved() const;

signals:
    void backAllowedChanged();
    void removedFromStack();

private:
    friend class Navigator;
    struct RemovalState;
    struct RemovalAwaiter;
    static QCoro::Task<QVariant> awaitRemoval(std::shared_ptr<RemovalState> state);

    NavEntry(int id, Kind kind, QString name, QVariant argument, QObject *model, bool barrierDismissible,
             QObject *parent);
    void markRemoved(const QVariant &result);

    int m_id;
    Kind m_kind;
    QString m_name;
    QVariant m_argument;
    QObject *m_model;
    bool m_barrierDismissible;
    bool m_backAllowed = true;
    std::function<bool()> m_backGuard;
    std::shared_ptr<RemovalState> m_removal;
};

// How a dialog entry may be closed by the user besides its own buttons.
struct DialogOptions {
    bool barrierDismissible = true; // a tap outside the dialog closes it
    bool backAllowed = true;        // the back action closes it
};

// The app's one page stack. Pages and dialogs are entries of the same stack, so
// closing the top entry closes an open dialog. Every operation changes the stack as a
// whole and then emits entryPushed/entryRemoved for each entry concerned and
// stackChanged once. The bottom entry is never removed except by a push that replaces it.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(NavEntry *top READ top NOTIFY stackChanged)
    Q_PROPERTY(QStringList routes READ routes NOTIFY stackChanged)
    Q_PROPERTY(QList<QObject *> entries READ entryObjects NOTIFY stackChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)

public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    Q_INVOKABLE NavEntry *push(const QString &name, const QVariant &argument = {});
    // Opens a dialog over the current top; takes ownership of the model.
    NavEntry *pushDialog(const QString &kind, QObject *model, DialogOptions options = {});
    // Pushes the page and removes the entry that was on top.
    Q_INVOKABLE NavEntry *pushReplacement(const QString &name, const QVariant &argument = {});
    // Pushes the page and removes every other entry.
    Q_INVOKABLE NavEntry *pushAndRemoveAll(const QString &name, const QVariant &argument = {});
    // Removes the entries above the topmost entry named untilName (all, when there is
    // none), then pushes the page.
    Q_INVOKABLE NavEntry *pushAndRemoveUntil(const QString &name, const QString &untilName,
                                             const QVariant &argument = {});

    // Removes the top entry, ignoring back guards (it is the app's own decision). Refused
    // when only one entry is left.
    Q_INVOKABLE bool pop(const QVariant &result = {});
    // Removes entries until the top is named `name`; stops at the bottom entry when no
    // entry has that name.
    Q_INVOKABLE void popUntil(const QString &name);
    // The back action: removes the top entry only when there is one below it and the
    // top entry allows back.
    Q_INVOKABLE bool maybePop();
    // A tap outside the top dialog: closes it when it allows that.
    Q_INVOKABLE bool dismissByBarrier();
    // Closes the top entry when it is a dialog (a page below it stays); false when the
    // top entry is a page.
    Q_INVOKABLE bool closeTopDialog();
    // Removes this entry wherever it is; false when it is not on the stack or is the
    // only entry.
    Q_INVOKABLE bool remove(NavEntry *entry, const QVariant &result = {});

    Q_INVOKABLE bool canPop() const { return m_stack.size() > 1; }
    int depth() const { return static_cast<int>(m_stack.size()); }
    NavEntry *top() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    // The topmost page, under any dialogs over it; nullptr when there is none.
    NavEntry *topPage() const;
    Q_INVOKABLE int indexOf(NavEntry *entry) const { return static_cast<int>(m_stack.indexOf(entry)); }
    // The names of the entries, bottom first ("/HomePage", "/CurrentValuesPage", ...).
    QStringList routes() const;
    QList<NavEntry *> entries() const { return m_stack; }
    QList<QObject *> entryObjects() const;

signals:
    void stackChanged();
    void entryPushed(NavEntry *entry);
    void entryRemoved(NavEntry *entry);

private:
    NavEntry *createPage(const QString &name, const QVariant &argument);
    // Puts `pushed` (may be null) on top after taking out `removed`, then notifies.
    void commit(NavEntry *pushed, const QList<NavEntry *> &removed, const QVariant &topResult = {});

    QList<NavEntry *> m_stack;
    int m_nextId = 1;
};

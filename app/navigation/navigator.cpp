/*
 * Keeps pages and dialogs in one list and lets coroutines wait until an entry leaves it. The
 * operations that change the stack work out which entries go and which one comes, then hand both
 * to commit, which edits the list, emits the signals and schedules the deletion. On the way
 * markRemoved stores the result and wakes the waiters through a state shared with them, so a
 * waiting coroutine does not depend on the entry object.
 */
#include "navigation/navigator.h"

#include <algorithm>

#include "navigation/logging.h"

#include <QCoreApplication>

#include <coroutine>
#include <vector>

Q_LOGGING_CATEGORY(lcUi, "vel.ui", QtInfoMsg)

// Outlives the entry, so a coroutine waiting for the removal never touches a deleted object.
struct NavEntry::RemovalState {
    bool removed = false;
    QVariant result;
    // Plain handles, not owned here. markRemoved empties the list before it resumes them, so each
    // is resumed once.
    std::vector<std::coroutine_handle<>> waiters;
};

struct NavEntry::RemovalAwaiter {
    std::shared_ptr<RemovalState> state;
    // For an entry that has already gone the coroutine does not suspend and gets the stored result
    // at once.
    bool await_ready() const noexcept { return state->removed; }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
    QVariant await_resume() const { return state->result; }
};

// Static, with the state passed by value: the coroutine frame holds its own share of the state and
// no pointer to the entry.
QCoro::Task<QVariant> NavEntry::awaitRemoval(std::shared_ptr<RemovalState> state) {
    // GCC 12 destroys a temporary awaiter twice inside "co_return co_await": keep it named.
    RemovalAwaiter awaiter{std::move(state)};
    QVariant result = co_await awaiter;
    co_return result;
}

NavEntry::NavEntry(int id, Kind kind, QString name, QVariant argument, QObject *model,
                   bool barrierDismissible, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_argument(std::move(argument))
    , m_model(model)
    , m_barrierDismissible(barrierDismissible)
    , m_removal(std::make_shared<RemovalState>()) {
    // As a child of the entry the model is deleted together with it, so a dialog's model lives no
    // longer than its entry.
    if (m_model)
        m_model->setParent(this);
}

NavEntry::~NavEntry() = default;

bool NavEntry::isOnStack() const {
    return !m_removal->removed;
}

void NavEntry::setBackAllowed(bool allowed) {
    if (m_backAllowed == allowed)
        return;
    m_backAllowed = allowed;
    emit backAllowedChanged();
}

void NavEntry::setBackGuard(std::function<bool()> guard) {
    m_backGuard = std::move(guard);
}

bool NavEntry::allowsBack() const {
    // The guard is asked anew on each call, and only while the flag is true. A change in its
    // answer emits no signal.
    return m_backAllowed && (!m_backGuard || m_backGuard());
}

QCoro::Task<QVariant> NavEntry::whenRemoved() const {
    return awaitRemoval(m_removal);
}

void NavEntry::markRemoved(const QVariant &result) {
    // The first removal decides: a later call neither replaces the result nor emits
    // removedFromStack again.
    if (m_removal->removed)
        return;
    // Flag and result are set before any waiter runs, because await_resume reads the result, and a
    // coroutine that starts waiting from now on must see the flag instead of joining the list.
    m_removal->removed = true;
    m_removal->result = result;
    const auto waiters = std::exchange(m_removal->waiters, {});
    // Without an application object there is no event loop to queue on, so the waiter is then
    // resumed directly.
    for (std::coroutine_handle<> waiter : waiters) {
        // Resumed later, not inside the removing call: code awaiting a dialog must not
        // run in the middle of the button operation that closed it.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        else
            waiter.resume();
    }
    emit removedFromStack();
}

Navigator::Navigator(QObject *parent)
    : QObject(parent) {}

Navigator::~Navigator() {
    // Whoever still waits for an entry is released rather than left hanging.
    for (NavEntry *entry : std::as_const(m_stack))
        entry->markRemoved({});
}

NavEntry *Navigator::createPage(const QString &name, const QVariant &argument) {
    return new NavEntry(m_nextId++, NavEntry::Kind::Page, name, argument, nullptr, false, this);
}

NavEntry *Navigator::push(const QString &name, const QVariant &argument) {
    NavEntry *entry = createPage(name, argument);
    commit(entry, {});
    return entry;
}

NavEntry *Navigator::pushDialog(const QString &kind, QObject *model, DialogOptions options) {
    auto *entry =
        new NavEntry(m_nextId++, NavEntry::Kind::Dialog, kind, {}, model, options.barrierDismissible, this);
    // Set before commit, so that listeners of entryPushed already see the dialog's final back
    // rule.
    entry->setBackAllowed(options.backAllowed);
    commit(entry, {});
    return entry;
}

NavEntry *Navigator::pushReplacement(const QString &name, const QVariant &argument) {
    NavEntry *entry = createPage(name, argument);
    QList<NavEntry *> removed;
    // On an empty stack nothing is removed and this acts like push().
    if (!m_stack.isEmpty())
        removed << m_stack.last();
    commit(entry, removed);
    return entry;
}

NavEntry *Navigator::pushAndRemoveAll(const QString &name, const QVariant &argument) {
    NavEntry *entry = createPage(name, argument);
    // A copy, top entry first, because commit changes m_stack while it walks through this list.
    QList<NavEntry *> removed(m_stack.crbegin(), m_stack.crend());
    commit(entry, removed);
    return entry;
}

NavEntry *Navigator::pushAndRemoveUntil(const QString &name, const QString &untilName,
                                        const QVariant &argument) {
    NavEntry *entry = createPage(name, argument);
    QList<NavEntry *> removed;
    // With /A, /B, /C on the stack and untilName /B, only /C is collected. With an unknown name
    // all three are, and the new page becomes the bottom entry.
    for (auto it = m_stack.crbegin(); it != m_stack.crend() && (*it)->name() != untilName; ++it)
        removed << *it;
    commit(entry, removed);
    return entry;
}

bool Navigator::pop(const QVariant &result) {
    if (m_stack.size() <= 1) {
        qCWarning(lcUi) << "pop refused: the last page stays";
        return false;
    }
    commit(nullptr, {m_stack.last()}, result);
    return true;
}

void Navigator::popUntil(const QString &name) {
    QList<NavEntry *> removed;
    // Index 0 is left out of the loop, so the bottom entry stays whatever its name: with /A, /B,
    // /C and an unknown name, /A remains.
    for (qsizetype i = m_stack.size() - 1; i > 0 && m_stack.at(i)->name() != name; --i)
        removed << m_stack.at(i);
    if (!removed.isEmpty())
        commit(nullptr, removed);
}

bool Navigator::maybePop() {
    // The size is tested first, as last() must not be called on an empty list.
    if (m_stack.size() <= 1 || !m_stack.last()->allowsBack())
        return false;
    return pop();
}

bool Navigator::dismissByBarrier() {
    NavEntry *entry = top();
    // The back rule is not asked here: a dialog that refuses back can still be closed by a tap
    // outside it.
    if (!entry || !entry->isDialog() || !entry->barrierDismissible() || m_stack.size() <= 1)
        return false;
    return pop();
}

bool Navigator::closeTopDialog() {
    const NavEntry *entry = top();
    return entry && entry->isDialog() && pop();
}

bool Navigator::remove(NavEntry *entry, const QVariant &result) {
    if (!entry || m_stack.size() <= 1 || !m_stack.contains(entry))
        return false;
    commit(nullptr, {entry}, result);
    return true;
}

NavEntry *Navigator::topPage() const {
    // Searched from the end of the list, where the top of the stack is.
    const auto page = std::find_if(m_stack.crbegin(), m_stack.crend(),
                                   [](const NavEntry *entry) { return !entry->isDialog(); });
    return page != m_stack.crend() ? *page : nullptr;
}

QStringList Navigator::routes() const {
    QStringList names;
    names.reserve(m_stack.size());
    for (const NavEntry *entry : m_stack)
        names << entry->name();
    return names;
}

QList<QObject *> Navigator::entryObjects() const {
    return {m_stack.cbegin(), m_stack.cend()};
}

void Navigator::commit(NavEntry *pushed, const QList<NavEntry *> &removed, const QVariant &topResult) {
    // The stack is complete before anyone hears of it, so a listener that navigates
    // again sees a consistent stack.
    for (NavEntry *entry : removed)
        m_stack.removeOne(entry);
    if (pushed)
        m_stack.append(pushed);
    qCDebug(lcUi).noquote() << "stack:" << routes().join(QStringLiteral(" > "));

    if (pushed)
        emit entryPushed(pushed);
    // Each removed entry gets the same result. Only pop() and remove() pass one, and both remove a
    // single entry; entries removed by a push or by popUntil() end with an empty result.
    for (NavEntry *entry : removed) {
        entry->markRemoved(topResult);
        emit entryRemoved(entry);
        // Deletion is deferred because the removal may have been started from a method of this
        // entry or its model, which must still exist when the call returns.
        entry->deleteLater();
    }
    emit stackChanged();
}

/*
 * Keeps the shared state of the signed-in user: the unit list, the current unit, the displayed
 * list and the loading status. The unit setters swap shared pointers so that these places stay in
 * step, and `notifyListeners()` announces the result; several setters leave that call to their
 * caller. Two coroutine wrappers run an action, catch its exception and show it in a dialog, while
 * loading holds decide when the status may return to ready. The session number tells holds and
 * suspended work that their user is gone.
 */
#include "change_notifier/state_core.h"

#include "change_notifier/state_services.h"
#include "controller/login_register_controller.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "platform/crash_reporter.h"
#include "platform/task_guard.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcState, "vel.state", QtInfoMsg)

namespace {

const QString signInAgainText =
    QStringLiteral("Bitte melden Sie sich erneut an und versuchen Sie es nochmals.");

// A unit without a guid matches no number, since an empty optional never equals a value.
bool hasGuid(const StateCore::UnitPtr &unit, qint64 guid) {
    return unit && unit->guid == guid;
}

} // namespace

// `services` is moved into `m_services` first and both clients then read from there; this relies
// on `m_services` being declared before them in the class.
StateCore::StateCore(ChangeProviderServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::make_unique<ChangeProviderServices>(std::move(services)))
    , m_accountClient(std::make_unique<LoginRegisterController>(
          m_services->http, m_services->settings.baseUrl, m_services->customerId))
    , m_deviceClient(std::make_unique<VentilationUnitController>(
          m_services->http, m_services->settings.baseUrl, m_services->settings.lanHttpPort)) {
    Q_ASSERT(m_services->navigator && m_services->dialogs);
}

StateCore::~StateCore() = default;

Navigator &StateCore::navigator() const {
    return *m_services->navigator;
}

VelShowDialog &StateCore::dialogs() const {
    return *m_services->dialogs;
}

const AppSettings &StateCore::settings() const {
    return m_services->settings;
}

QDateTime StateCore::now() const {
    return m_services->now();
}

int StateCore::customerId() const {
    return m_services->customerId ? m_services->customerId() : 0;
}

// --- the signed-in user ----------------------------------------------------------------------

QString StateCore::accessToken() const {
    if (!m_user || !m_user->token)
        throw CustomException(signInAgainText);
    return *m_user->token;
}

// The fields are reset before `sessionChanged()`, so its receivers already see the new session;
// `changed()` comes last, when the parts have dropped their old state.
void StateCore::signIn(User user) {
    m_user = std::move(user);
    ++m_session;
    m_currentUnit.reset();
    m_displayedIsUserList = false;
    m_displayedOwn.clear();
    emit sessionChanged();
    notifyListeners();
}

void StateCore::signOut() {
    m_user.reset();
    ++m_session;
    m_currentUnit.reset();
    m_displayedIsUserList = false;
    m_displayedOwn.clear();
    emit sessionChanged();
    notifyListeners();
}

// --- units ---------------------------------------------------------------------------------

const StateCore::UnitList &StateCore::units() const {
    // A reference is returned, so the empty list must outlive the call.
    static const UnitList none;
    return m_user ? m_user->ventilationUnits : none;
}

StateCore::UnitPtr StateCore::unitByGuid(qint64 guid) const {
    for (const UnitPtr &unit : units()) {
        if (hasGuid(unit, guid))
            return unit;
    }
    return nullptr;
}

void StateCore::setUnits(UnitList units) {
    if (!m_user)
        return;
    // The home page keeps its cards: the list it showed becomes a list of its own.
    if (m_displayedIsUserList) {
        // Must be copied before the assignment below, or the home page would lose its cards. The
        // copy shares the same unit objects.
        m_displayedOwn = m_user->ventilationUnits;
        m_displayedIsUserList = false;
    }
    m_user->ventilationUnits = std::move(units);
}

void StateCore::appendUnits(const UnitList &units) {
    if (m_user)
        m_user->ventilationUnits.append(units);
}

void StateCore::removeUnits(qint64 guid) {
    if (!m_user)
        return;
    const auto matches = [guid](const UnitPtr &unit) { return hasGuid(unit, guid); };
    m_user->ventilationUnits.removeIf(matches);
    m_displayedOwn.removeIf(matches);
    if (hasGuid(m_currentUnit, guid))
        m_currentUnit.reset();
}

void StateCore::replaceUnit(const UnitPtr &unit) {
    if (!unit || !unit->guid || !m_user)
        return;
    const qint64 guid = *unit->guid;
    // Only the pointers are swapped, so a caller still holding the old object sees none of the new
    // values.
    for (UnitPtr &entry : m_user->ventilationUnits) {
        if (hasGuid(entry, guid))
            entry = unit;
    }
    for (UnitPtr &entry : m_displayedOwn) {
        if (hasGuid(entry, guid))
            entry = unit;
    }
    if (hasGuid(m_currentUnit, guid))
        m_currentUnit = unit;
}

bool StateCore::setCurrentVentilationUnit(UnitPtr unit, bool notify) {
    if (unit) {
        const UnitList &list = units();
        // `contains` compares pointers, not guids. If the list holds object A with guid 7 and
        // object B with guid 7 is passed, B is not found, `unitByGuid(7)` finds A, and B takes A's
        // place. With no unit 7 in the list the old current unit stays. A null unit skips these
        // checks and clears the current one.
        if (!list.contains(unit)) {
            if (!unit->guid || !unitByGuid(*unit->guid)) {
                qCWarning(lcState) << "refused a current unit that is not in the user's list";
                return false;
            }
            replaceUnit(unit);
        }
    }
    m_currentUnit = std::move(unit);
    if (notify)
        notifyListeners();
    return true;
}

const StateCore::UnitList &StateCore::displayedVentilationUnits() const {
    return m_displayedIsUserList ? units() : m_displayedOwn;
}

StateCore::UnitList &StateCore::displayedList() {
    if (m_displayedIsUserList && m_user)
        return m_user->ventilationUnits;
    return m_displayedOwn;
}

void StateCore::displayUserList() {
    m_displayedIsUserList = true;
    m_displayedOwn.clear();
}

void StateCore::displayOwnList(UnitList units) {
    m_displayedOwn = std::move(units);
    m_displayedIsUserList = false;
}

void StateCore::sortDisplayed(const std::function<bool(const UnitPtr &, const UnitPtr &)> &less) {
    UnitList &list = displayedList();
    std::stable_sort(list.begin(), list.end(), less);
}

// --- loading status and notification -------------------------------------------------------

void StateCore::notifyListeners() {
    // Raised before the signal, so a listener that reads `revision()` gets the new number.
    ++m_revision;
    emit changed();
}

void StateCore::setStatusIsLoading(const QString &text) {
    m_status = Status::IsLoading;
    m_loadingText = text;
    emit statusChanged();
    notifyListeners();
}

void StateCore::setStatusIsReady() {
    if (loadingHeld()) {
        notifyListeners();
        return;
    }
    resetLoadingStatus(true);
}

StateCore::LoadingHold StateCore::holdLoading(bool notify) {
    const quint64 id = ++m_nextHold;
    // The session is stored with the id: a hold taken in session 3 stops counting once sign-out
    // makes it 4, though its entry stays until it is released.
    m_loadingHolds.append(Hold{id, m_session});
    return LoadingHold(this, id, notify);
}

bool StateCore::loadingHeld() const {
    return std::any_of(m_loadingHolds.begin(), m_loadingHolds.end(),
                       [this](const Hold &hold) { return hold.session == m_session; });
}

void StateCore::releaseLoading(quint64 id, bool notify) {
    // Removed before `loadingHeld()` is asked, or the hold would count itself and the status would
    // stay loading.
    m_loadingHolds.removeIf([id](const Hold &hold) { return hold.id == id; });
    if (loadingHeld()) {
        if (notify)
            notifyListeners();
        return;
    }
    resetLoadingStatus(notify);
}

// The source is emptied so that its destructor releases nothing; otherwise moving a hold would end
// it early.
StateCore::LoadingHold::LoadingHold(LoadingHold &&other) noexcept
    : m_core(std::exchange(other.m_core, nullptr))
    , m_id(other.m_id)
    , m_notify(other.m_notify) {}

void StateCore::LoadingHold::release() {
    // The `QPointer` is null once the core is destroyed, so a hold may outlive it. Clearing it
    // first makes a second `release()`, such as the destructor's after an explicit call, do
    // nothing.
    if (StateCore *core = m_core.data()) {
        m_core = nullptr;
        core->releaseLoading(m_id, m_notify);
    }
}

void StateCore::resetLoadingStatus(bool notify) {
    // Taken before the fields change: a reset that alters nothing emits no `statusChanged()`, and
    // without `notify` it then emits nothing at all.
    const bool wasReady = m_status == Status::IsReady && m_loadingText.isEmpty();
    m_status = Status::IsReady;
    m_loadingText.clear();
    if (!wasReady)
        emit statusChanged();
    if (notify)
        notifyListeners();
    else if (!wasReady)
        emit statusChangedAlone();
}

// --- running user actions and refreshes ---------------------------------------------------

FailureDialog StateCore::recordedFailure(std::exception_ptr failure, bool generalWrapper) const {
    FailureDialog dialog = describeFailure(failure, generalWrapper);
    if (dialog.unexpected) {
        // Anything the app did not expect is kept for the developers before the user hears of it.
        const QString description = describeException(failure);
        qCDebug(lcState) << "unexpected failure:" << description;
        crashReporter().recordError(description, CrashReporter::nonFatalReason(),
                                    {QStringLiteral("Show custom dialog: Unbekannter Fehler"), QString()});
    }
    return dialog;
}

QCoro::Task<> StateCore::showOkDialog(QString title, QString text) {
    co_await m_services->dialogs->showCustomOkDialog(std::move(title), std::move(text), nullptr);
}

QCoro::Task<> StateCore::internetRequestLoading(Action action, bool notify) {
    // Released after the failure dialog, whatever happens.
    const LoadingHold hold = holdLoading(notify);
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        // `co_await` is not allowed inside a catch block, so the exception is kept and shown after
        // it.
        failure = std::current_exception();
    }
    if (failure)
        co_await showFailure(failure);
}

QCoro::Task<> StateCore::showFailure(std::exception_ptr failure) {
    const FailureDialog dialog = recordedFailure(failure, true);
    co_await showOkDialog(dialog.title, dialog.text);
}

QCoro::Task<> StateCore::refreshRequestLoading(Action action) {
    // The guard lives in the coroutine frame and fires after the failure dialog has closed, also
    // when an exception leaves. It goes through `setStatusIsReady()`, so a user action that still
    // holds the status keeps it.
    const auto ready = qScopeGuard([this] { setStatusIsReady(); });
    std::exception_ptr failure;
    try {
        co_await action();
        m_lastPushedWidget.reset();
        m_lastErrorMessage.clear();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await showRefreshFailure(failure);
}

QCoro::Task<> StateCore::showRefreshFailure(std::exception_ptr failure) {
    const FailureDialog dialog = recordedFailure(failure, false);
    if (!dialog.refreshKind) {
        // A CustomException: its dialog opens once per distinct message.
        if (dialog.text == m_lastErrorMessage)
            co_return;
        // Marked before waiting: while this dialog is open, a second refresh failing with the same
        // text returns above. The mark is cleared on closing, so the same failure can be shown
        // again later.
        m_lastErrorMessage = dialog.text;
        co_await showOkDialog(dialog.title, dialog.text);
        m_lastErrorMessage.clear();
        co_return;
    }
    if (m_lastPushedWidget == dialog.refreshKind)
        co_return;
    m_lastPushedWidget = dialog.refreshKind;
    co_await showOkDialog(dialog.title, dialog.text);
    m_lastPushedWidget.reset();
}

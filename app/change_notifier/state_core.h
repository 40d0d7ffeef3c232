#pragma once

#include "change_notifier/failure_dialogs.h"
#include "model/status.h"
#include "model/user.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcState)

class LoginRegisterController;
class Navigator;
class VelShowDialog;
class VentilationUnitController;
struct AppSettings;
struct ChangeProviderServices;

// What every part of the state object shares: the signed-in user with the unit list,
// the unit whose pages are open, the list the home page shows, the loading status, the
// one change notification, and the wrappers that run a user action or a refresh and
// report its failure. One exists for the life of the app.
//
// Rules kept here: the current unit and the displayed list refer to units of the
// user's list; a reloaded unit replaces the old object as a whole, everywhere. Every
// sign-in and sign-out starts a new session (a new number); work that waited across a
// session change drops its result.
class StateCore : public QObject {
    Q_OBJECT

public:
    using UnitPtr = std::shared_ptr<VentilationUnit>;
    using UnitList = QList<UnitPtr>;
    using Action = std::function<QCoro::Task<>()>;

    explicit StateCore(ChangeProviderServices services, QObject *parent = nullptr);
    ~StateCore() override;

    // --- services ------------------------------------------------------------------------
    LoginRegisterController &accountClient() const { return *m_accountClient; }
    VentilationUnitController &deviceClient() const { return *m_deviceClient; }
    Navigator &navigator() const;
    VelShowDialog &dialogs() const;
    const AppSettings &settings() const;
    QDateTime now() const;
    int customerId() const;

    // --- the signed-in user -----------------------------------------------------------------
    // The user, or nullptr when nobody is signed in. Its fields may be changed in place,
    // except `ventilationUnits`, which only the unit setters below change.
    User *currentUser() { return m_user ? &*m_user : nullptr; }
    const User *currentUser() const { return m_user ? &*m_user : nullptr; }
    // The user's bearer token; CustomException asking to sign in again when there is none.
    QString accessToken() const;
    // Installs a signed-in user (its unit list is kept) and starts a new session; the
    // current unit and the displayed list start empty.
    void signIn(User user);
    // Forgets the user and starts a new session.
    void signOut();
    // Changes at every sign-in and sign-out.
    quint64 session() const { return m_session; }

    // --- units ---------------------------------------------------------------------------------
    // The user's unit list (empty when nobody is signed in).
    const UnitList &units() const;
    // The first unit of the user's list with that guid, or nullptr.
    UnitPtr unitByGuid(qint64 guid) const;
    // Gives the user a new unit list. The home page keeps showing what it showed until
    // displayUserList() is called: behind an error dialog the old cards stay visible.
    void setUnits(UnitList units);
    void appendUnits(const UnitList &units);
    // Removes every unit with that guid from all lists (the current unit included).
    void removeUnits(qint64 guid);
    // A reloaded unit takes the place of every unit with its guid: in the user's list, in
    // the displayed list and as the current unit.
    void replaceUnit(const UnitPtr &unit);

    // The unit whose pages are open. Only a unit of the user's list (or none) can become
    // current: a unit object that is not in the list but carries the guid of a listed unit
    // replaces that unit first; any other unit is refused (false).
    const UnitPtr &currentVentilationUnit() const { return m_currentUnit; }
    bool setCurrentVentilationUnit(UnitPtr unit, bool notify = true);

    // The units the home page lists: the user's list itself (sorting it sorts the user's
    // list) or a list of its own after a search or the error filter.
    const UnitList &displayedVentilationUnits() const;
    bool displaysUserList() const { return m_displayedIsUserList; }
    void displayUserList();
    void displayOwnList(UnitList units);
    // Sorts the displayed list in place (stable).
    void sortDisplayed(const std::function<bool(const UnitPtr &, const UnitPtr &)> &less);

    // --- loading status and notification -------------------------------------------------------
    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::IsLoading; }
    const QString &loadingText() const { return m_loadingText; }
    void setStatusIsLoading(const QString &text);
    // Back to ready with an empty text, unless an operation of this session still holds
    // the loading status (then only the listeners hear of the change that was made).
    void setStatusIsReady();

    // The loading status belongs to the operations that hold it: a hold taken when an
    // operation starts keeps the status from being reset by anyone else (a refresh that
    // ends, another operation that ends) until it is released; the last hold of the
    // session to end makes the status ready. Holds of an earlier session no longer count.
    class LoadingHold {
    public:
        LoadingHold(LoadingHold &&other) noexcept;
        LoadingHold(const LoadingHold &) = delete;
        LoadingHold &operator=(const LoadingHold &) = delete;
        ~LoadingHold() { release(); }
        // Ends the hold; when it was the session's last, the status becomes ready, the
        // general listeners hearing of it only with `notify`.
        void release();

    private:
        friend class StateCore;
        LoadingHold(StateCore *core, quint64 id, bool notify)
            : m_core(core)
            , m_id(id)
            , m_notify(notify) {}
        QPointer<StateCore> m_core;
        quint64 m_id = 0;
        bool m_notify = true;
    };
    [[nodiscard]] LoadingHold holdLoading(bool notify = true);

    // Tells every listener once that something changed.
    void notifyListeners();
    int revision() const { return m_revision; }

    // --- running user actions and refreshes ---------------------------------------------------
    // Runs a user action. A failure is shown in one dialog (and awaited); afterwards the
    // status is ready again, with a notification when `notify` is set. Failures of the
    // action never escape; a failure of the dialog itself does, after the same reset.
    QCoro::Task<> internetRequestLoading(Action action, bool notify = true);
    // Runs a refresh of unit data: failures are shown without opening a second dialog of
    // the same kind (or the same message) while one is open; success clears those marks.
    // Always ends with the status ready and a notification.
    QCoro::Task<> refreshRequestLoading(Action action);
    // The marks of the refresh's open error dialog.
    std::optional<LastPushedWidget> lastPushedWidget() const { return m_lastPushedWidget; }
    const QString &lastErrorMessage() const { return m_lastErrorMessage; }

    // An OK dialog whose button closes it; completes when it has closed.
    QCoro::Task<> showOkDialog(QString title, QString text);
    // Shows a failure the way internetRequestLoading does (recorded first when unexpected),
    // for work that cannot run inside the wrapper; completes when the dialog has closed.
    QCoro::Task<> showFailure(std::exception_ptr failure);

signals:
    // The one notification of the state object.
    void changed();
    // The loading status or its text changed (also when the listeners are spared).
    void statusChanged();
    // The loading status changed and no `changed()` follows: the loading display ended
    // while the general listeners were spared.
    void statusChangedAlone();
    // A user signed in or out.
    void sessionChanged();

private:
    // Whether an operation of the current session holds the loading status.
    bool loadingHeld() const;
    // Back to ready with an empty text; the general listeners hear of it only with `notify`,
    // else through `statusChangedAlone` (pages must see the loading display end).
    void resetLoadingStatus(bool notify);
    void releaseLoading(quint64 id, bool notify);
    FailureDialog recordedFailure(std::exception_ptr failure, bool generalWrapper) const;
    QCoro::Task<> showRefreshFailure(std::exception_ptr failure);
    UnitList &displayedList();

    std::unique_ptr<ChangeProviderServices> m_services;
    std::unique_ptr<LoginRegisterController> m_accountClient;
    std::unique_ptr<VentilationUnitController> m_deviceClient;

    std::optional<User> m_user;
    quint64 m_session = 0;
    UnitPtr m_currentUnit;
    bool m_displayedIsUserList = false;
    UnitList m_displayedOwn;

    Status m_status = Status::IsReady;
    QString m_loadingText;
    struct Hold {
        quint64 id;
        quint64 session;
    };
    QList<Hold> m_loadingHolds;
    quint64 m_nextHold = 0;
    int m_revision = 0;

    std::optional<LastPushedWidget> m_lastPushedWidget;
    QString m_lastErrorMessage;
};

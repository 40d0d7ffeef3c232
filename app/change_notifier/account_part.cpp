#include "change_notifier/account_part.h"

#include "change_notifier/units_part.h"
#include "controller/login_register_controller.h"
#include "controller/login_register_local_db_controller.h"
#include "exceptions/exceptions.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "platform/crash_reporter.h"
#include "platform/key_value_settings.h"
#include "platform/package_info.h"
#include "platform/task_guard.h"

#include <QPointer>

#include <algorithm>
#include <utility>

using Store = LoginRegisterLocalDBController;

namespace {

const QString signingInText = QStringLiteral("Anmelden...");

// A 200 reply whose status pair the app does not know: the operation had no effect, and
// the page must not report success.
const QString notConfirmedText =
    QStringLiteral("Der Server hat den Vorgang nicht bestätigt. Bitte versuchen Sie es erneut.");

const QString deletedText = QStringLiteral("Konto wurde erfolgreich gelöscht. Eine Bestätigung wurde noch "
                                           "zusätzlich an ihre Email-Adresse gesendet.");

// An absent token and an empty one both count as none. A freshly registered account has no token
// yet.
bool hasToken(const User &user) {
    return user.token && !user.token->isEmpty();
}

// A setting that was never written reads as an empty string, so callers need only one isEmpty()
// check for "nobody remembered".
QString rememberedEmail() {
    return prefs().getString(KeyValueSettings::emailKey()).value_or(QString());
}

// A failed write is only logged, because the sign-in or deletion around it has already taken
// effect. The next start then still goes by the previously saved e-mail.
void rememberEmail(const QString &email) {
    if (!prefs().setString(KeyValueSettings::emailKey(), email))
        qCWarning(lcAccount) << "the last account could not be written to the settings file";
}

// An account whose sign-out could not clear its stored token; "" when none.
QString signedOutEmail() {
    return prefs().getString(KeyValueSettings::signedOutKey()).value_or(QString());
}

void markSignedOut(const QString &email) {
    if (!prefs().setString(KeyValueSettings::signedOutKey(), email))
        qCWarning(lcAccount) << "the sign-out could not be written to the settings file";
}

// A sign-in with credentials stored a fresh token for the account: its old sign-out no
// longer matters.
void forgetSignedOut(const QString &email) {
    if (!email.isEmpty() && signedOutEmail() == email)
        markSignedOut(QString());
}

// The first stored account of exactly that e-mail, or nullptr.
const User *firstWithEmail(const QList<User> &users, const QString &email) {
    const auto it = std::find_if(users.begin(), users.end(), [&](const User &u) { return u.email == email; });
    // The pointer leads into the list itself and holds only until the list changes, so a caller
    // that goes on to wait or to write the list must copy the user first.
    return it == users.end() ? nullptr : &*it;
}

} // namespace

AccountPart::AccountPart(StateCore &core, UnitsPart &units, QObject *parent)
    : StatePart(core, parent)
    , m_units(units)
    , m_appVersion(packageInfo().version) {}

// A current user alone is not enough: after registerUser there is one without a token, so email()
// gives an address while this is still false.
bool AccountPart::signedIn() const {
    const User *user = m_core.currentUser();
    return user && hasToken(*user);
}

QString AccountPart::email() const {
    const User *user = m_core.currentUser();
    return user ? user->email : QString();
}

int AccountPart::mode() const {
    const User *user = m_core.currentUser();
    return user ? user->mode : 0;
}

int AccountPart::appVersionNumber() const {
    // From the package version alone ("1.1.2"): the text with the build number
    // ("1.1.2+207") reads as no number.
    return PackageInfo::versionNumberOf(m_appVersion);
}

// --- local store ---------------------------------------------------------------------------

QCoro::Task<> AccountPart::reloadLocalUsers() {
    // The list is replaced only once the read succeeds; if it throws, the previous list stays.
    m_localUsers = co_await Store::getUsersFromLocalDB();
}

// Takes the user by value, so clearing the units affects neither the caller's copy nor the current
// user.
QCoro::Task<> AccountPart::storeUserUpdate(User user) {
    user.ventilationUnits.clear();
    // The store comes first: if this throws, the list in memory keeps its old entry.
    co_await Store::updateUserInLocalDB(user);
    // Runs through the whole list instead of stopping at the first match, so duplicates of one
    // e-mail stay equal. An e-mail that is not in the list is not added.
    for (User &stored : m_localUsers) {
        if (stored.email == user.email)
            stored = user;
    }
}

// --- sign-in -------------------------------------------------------------------------------

// No session check after the request: a sign-in starts a session of its own.
QCoro::Task<> AccountPart::loginUser(QString email, QString password, int saveUsernameAndPassword,
                                     QString language) {
    const HttpReply reply = co_await m_core.accountClient().login(email, password, language);
    const QString token = interpretLoginReply(reply);

    const User *stored = firstWithEmail(m_localUsers, email);
    if (!stored) {
        User user;
        user.email = email;
        user.password = password;
        user.token = token;
        user.saveUsernameAndPassword = saveUsernameAndPassword;
        co_await Store::saveNewUserToLocalDB(user);
        m_localUsers.append(user);
        rememberEmail(email);
        forgetSignedOut(email);
        m_isNewUser = true;
        m_core.signIn(std::move(user));
        co_return;
    }

    User user = *stored;
    user.token = token;
    user.saveUsernameAndPassword = saveUsernameAndPassword;
    if (user.storedSecretUnreadable && user.password.isEmpty()) {
        // The stored password could not be read (its key is gone): keep the one just
        // typed rather than writing the empty one back.
        user.password = password;
    }
    user.storedSecretUnreadable = false;
    co_await storeUserUpdate(user);
    rememberEmail(email);
    forgetSignedOut(email);
    m_core.signIn(std::move(user));
}

// Turns a failure of loginUser into a dialog and false, so the caller only has to stop. The dialog
// is started, not awaited: false comes back while it is still open.
QCoro::Task<bool> AccountPart::handleLogin(QString email, QString password, int saveUsernameAndPassword,
                                           QString language) {
    std::exception_ptr failure;
    try {
        co_await loginUser(email, password, saveUsernameAndPassword, language);
        co_return true;
    } catch (const std::exception &) {
        // The exception is carried out of the handler and rethrown in showLoginFailure, which
        // picks the dialog by its type.
        failure = std::current_exception();
    }
    showLoginFailure(failure);
    m_core.setStatusIsReady();
    co_return false;
}

// Rethrows the stored exception to sort it by type. Handlers are tried from top to bottom, so a
// more specific type has to stand above any base class of it.
void AccountPart::showLoginFailure(std::exception_ptr failure) {
    VelShowDialog &dialogs = m_core.dialogs();
    // The dialogs are not awaited and may still be open when this object is gone; each callback
    // therefore checks the guarded pointer before using it.
    const QPointer<AccountPart> self(this);
    const auto back = [self] {
        if (self)
            self->leaveWaitingPage();
    };
    const QString title = VelShowDialog::customButtonsTitle();
    try {
        std::rethrow_exception(failure);
    } catch (const EmailNotConfirmedException &) {
        startGuarded(
            dialogs.showCustomOkDialog(title, EmailNotConfirmedException::fixedText(),
                                       [self] {
                                           if (!self)
                                               return;
                                           self->leaveWaitingPage();
                                           Navigator &navigator = self->m_core.navigator();
                                           // Leaving the waiting page may already have uncovered
                                           // or opened the sign-in form. The check keeps a second
                                           // copy from being stacked on it.
                                           if (!navigator.top() ||
                                               navigator.top()->name() != QLatin1String(routes::loginPage))
                                               navigator.push(QString::fromLatin1(routes::loginPage));
                                       }),
            "sign-in dialog");
    } catch (const CustomException &error) {
        // Two ways out: the first callback leaves the waiting page and opens registration, the
        // second only goes back.
        startGuarded(dialogs.showCustomCustomButtonsDialog(
                         error.message(),
                         [self] {
                             if (!self)
                                 return;
                             self->leaveWaitingPage();
                             self->m_core.navigator().push(QString::fromLatin1(routes::registerPage));
                         },
                         back),
                     "sign-in dialog");
    } catch (const SocketException &) {
        startGuarded(
            dialogs.showCustomOkDialog(
                QStringLiteral("Keine Internetverbindung"),
                QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut."),
                back),
            "sign-in dialog");
    } catch (...) {
        // Failures of no expected type are recorded as non-fatal with their description, while the
        // user sees only a general text.
        crashReporter().recordError(describeException(failure), CrashReporter::nonFatalReason(),
                                    {QStringLiteral("Unerwarteter Fehler - handleLogin()"), QString()});
        startGuarded(dialogs.showCustomOkDialog(QStringLiteral("Unerwarteter Fehler"),
                                                QStringLiteral("Anmeldevorgang war nicht erfolgreich."),
                                                back),
                     "sign-in dialog");
    }
}

void AccountPart::leaveWaitingPage() {
    Navigator &navigator = m_core.navigator();
    navigator.closeTopDialog();
    if (!navigator.top() || navigator.top()->name() != QLatin1String(routes::velWaitingPage))
        return;
    if (navigator.canPop())
        navigator.pop();
    else // nothing below it: the sign-in form takes its place
        navigator.pushReplacement(QString::fromLatin1(routes::loginPage));
}

// Clears the whole page stack, so the user cannot go back to a page that belongs to the earlier
// state.
void AccountPart::openAlone(const char *route) {
    m_core.navigator().pushAndRemoveAll(QString::fromLatin1(route));
}

QCoro::Task<> AccountPart::handleLoginAndNavigation(QString email, QString password,
                                                    std::optional<int> saveUsernameAndPassword,
                                                    QString language) {
    m_core.setStatusIsLoading(signingInText);
    // The sign-in owns the loading display until it has opened its page.
    const StateCore::LoadingHold signingIn = m_core.holdLoading();

    // A damaged or locked store must not end the app: its message is shown, then the way
    // back (the entry page at start, the sign-in form otherwise).
    std::exception_ptr storeFailure;
    try {
        co_await reloadLocalUsers();
    } catch (const std::exception &) {
        storeFailure = std::current_exception();
    }
    if (storeFailure) {
        co_await m_core.showFailure(storeFailure);
        m_core.setStatusIsReady();
        if (email.isEmpty())
            openAlone(routes::loginRegisterPage);
        else
            leaveWaitingPage();
        co_return;
    }

    if (email.isEmpty()) {
        const QString remembered = rememberedEmail();
        const User *user = remembered.isEmpty() ? nullptr : firstWithEmail(m_localUsers, remembered);
        // An account that signed out while its row could not be rewritten still has its
        // token on disk: it is not used, and the row is cleared now if the store allows.
        if (user && hasToken(*user) && signedOutEmail() == remembered) {
            qCDebug(lcAccount) << "the remembered account signed out: its stored token is not used";
            co_await clearStoredToken(*user);
            m_core.setStatusIsReady();
            openAlone(routes::loginRegisterPage);
            co_return;
        }
        // A secret that could not be read counts as signed out: the user signs in again.
        if (!user || !hasToken(*user) || user->storedSecretUnreadable) {
            qCDebug(lcAccount) << "no remembered account with a token: entry page";
            m_core.setStatusIsReady();
            openAlone(routes::loginRegisterPage);
            co_return;
        }
        m_core.signIn(*user);
    } else if (!co_await handleLogin(email, password, saveUsernameAndPassword.value_or(1), language)) {
        co_return; // its dialog is showing
    }

    bool finished = false;
    co_await m_core.internetRequestLoading([this, &finished]() -> QCoro::Task<> {
        co_await loadUnitsAndOpenStartPage();
        finished = true;
    });
    if (!finished)
        openAlone(routes::loginRegisterPage);
}

// Called with the user already set in the core. The session is noted first, because the units may
// arrive after somebody else has signed in or the user has signed out.
QCoro::Task<> AccountPart::loadUnitsAndOpenStartPage() {
    const quint64 session = m_core.session();
    co_await m_units.getAllVentilationUnitsPairedWithCurrentUser();
    if (m_core.session() != session)
        co_return; // another sign-in or a sign-out took over

    const int appVersion = appVersionNumber();
    // The first unit that asks for a newer app ends the flow. Version "1.1.2" counts as 112: a
    // unit with minimum 112 passes, one with 113 stops here. Empty entries are skipped.
    for (const StateCore::UnitPtr &unit : m_core.units()) {
        if (!unit || unit->minAppVersion <= appVersion)
            continue;
        // Its OK does nothing and it cannot be dismissed: the app stays here until updated.
        qCDebug(lcAccount) << "unit needs app version" << unit->minAppVersion << "this is" << appVersion;
        co_await m_core.dialogs().showCustomOkDialog(
            QStringLiteral("Update erforderlich"),
            QStringLiteral(
                "Die App muss aktualisiert werden, um sie weiter verwenden zu können. Öffnen Sie ") +
                QStringLiteral("die Vel Brisaro Webseite") +
                QStringLiteral(" und aktualisieren Sie die App."),
            [] {});
        co_return; // removed by someone else: still no start page
    }
    m_core.navigator().pushAndRemoveAll(m_units.getCorrectStartPage());
}

// --- sign-out, registration, passwords, deletion, mode ----------------------------------------

QCoro::Task<> AccountPart::logoutUser() {
    const QString token = m_core.accessToken();
    User user = *m_core.currentUser();
    const quint64 session = m_core.session();

    std::exception_ptr requestFailure;
    try {
        const HttpReply reply = co_await m_core.accountClient().logout(token);
        interpretAccountReply(AccountOperation::logout, reply);
    } catch (const std::exception &) {
        requestFailure = std::current_exception();
    }

    // The user asked to be signed out: the token is forgotten here whatever the service
    // answered, or it would sign them in again at the next start. "email" stays, so the
    // sign-in form can still offer the account.
    if (m_core.session() == session)
        m_core.signOut();
    user.token = QStringLiteral("");
    std::exception_ptr storeFailure;
    try {
        co_await storeUserUpdate(user);
    } catch (const std::exception &) {
        storeFailure = std::current_exception();
    }
    if (storeFailure) {
        // The row keeps the token: the next start must not sign in with it.
        markSignedOut(user.email);
        std::rethrow_exception(storeFailure);
    }
    if (requestFailure)
        std::rethrow_exception(requestFailure);
}

QCoro::Task<> AccountPart::clearStoredToken(User user) {
    user.token = QStringLiteral("");
    try {
        co_await storeUserUpdate(user);
    } catch (const std::exception &error) {
        qCWarning(lcAccount) << "the stored token could not be cleared yet:" << error.what();
        co_return; // the mark stays, so the token stays unused
    }
    markSignedOut(QString());
}

// An unknown reply returns false before anything is stored. On success the row is saved first,
// then the user becomes current without a token, so signedIn() stays false. A later loginUser
// finds this entry and updates it instead of adding another.
QCoro::Task<bool> AccountPart::registerUser(QString email, QString password, bool remember,
                                            QString language) {
    const HttpReply reply = co_await m_core.accountClient().registerUser(email, password, language);
    if (!interpretAccountReply(AccountOperation::registerUser, reply).matched)
        co_return false;
    // No token yet: the account waits for its confirmation and then signs in.
    User user;
    user.email = email;
    user.password = password;
    user.saveUsernameAndPassword = remember ? 1 : 0;
    co_await Store::saveNewUserToLocalDB(user);
    m_localUsers.append(user);
    m_core.signIn(std::move(user));
    co_return true;
}

// Changes nothing locally. Only a reply recognised as success gives true; an unknown one gives
// false, which runConfirmed turns into a message.
QCoro::Task<bool> AccountPart::resetPassword(QString email) {
    const HttpReply reply = co_await m_core.accountClient().resetPassword(email);
    co_return interpretAccountReply(AccountOperation::resetPassword, reply).matched;
}

// The new password is not stored here; the flow leads to the sign-in form afterwards.
QCoro::Task<bool> AccountPart::resetPasswordWithToken(QString email, QString resetCode, QString newPassword) {
    const HttpReply reply =
        co_await m_core.accountClient().resetPasswordWithToken(email, resetCode, newPassword);
    co_return interpretAccountReply(AccountOperation::resetPasswordWithToken, reply).matched;
}

QCoro::Task<bool> AccountPart::changePasswordUser(QString currentPassword, QString newPassword) {
    // Taken before the request, so that a reply arriving after a sign-out is not applied to a
    // different user.
    const QString token = m_core.accessToken();
    const quint64 session = m_core.session();
    const HttpReply reply =
        co_await m_core.accountClient().changePassword(currentPassword, newPassword, token);
    if (!interpretAccountReply(AccountOperation::changePassword, reply).matched)
        co_return false;
    // Still true, since the service has accepted the new password; only the local update is left
    // out.
    if (m_core.session() != session)
        co_return true; // signed out meanwhile
    User user = *m_core.currentUser();
    user.password = newPassword;
    co_await storeUserUpdate(user);
    // The store write was another wait, so the session is checked again. Only the password is set,
    // not the whole copied user, which would undo changes made to the current user in the
    // meantime.
    if (m_core.session() == session)
        m_core.currentUser()->password = newPassword;
    co_return true;
}

// Copies what it needs before the wait. An unknown reply returns no value and leaves store, list
// and session as they were; a success returns the service's text, which may be empty.
QCoro::Task<std::optional<QString>> AccountPart::deleteCurrentUser() {
    const QString token = m_core.accessToken();
    const User user = *m_core.currentUser();
    const quint64 session = m_core.session();
    const HttpReply reply = co_await m_core.accountClient().deleteUser(token);
    const AccountReplyOutcome outcome = interpretAccountReply(AccountOperation::deleteUser, reply);
    if (!outcome.matched)
        co_return std::nullopt;

    // The account is gone at the service, so it is gone here too, even when the store
    // cannot be written (its failure is thrown afterwards).
    std::exception_ptr storeFailure;
    try {
        co_await Store::deleteUserFromLocalDB(user);
    } catch (const std::exception &) {
        storeFailure = std::current_exception();
    }
    // Removes each entry with this e-mail, duplicates included, so none can be offered for sign-in
    // again.
    m_localUsers.removeIf([&](const User &stored) { return stored.email == user.email; });
    // A session begun during the waits is left alone, along with its remembered e-mail. Otherwise
    // the e-mail is cleared, so the next start does not look for the deleted account.
    if (m_core.session() == session) {
        m_core.signOut();
        rememberEmail(QString());
    }
    if (storeFailure)
        std::rethrow_exception(storeFailure);
    co_return outcome.resultText;
}

// Does nothing when nobody is signed in. The store is written first, so if that fails the mode in
// memory stays as it was.
QCoro::Task<> AccountPart::modifyUserMode(int mode) {
    const User *current = m_core.currentUser();
    if (!current)
        co_return;
    const quint64 session = m_core.session();
    User user = *current;
    user.mode = mode;
    co_await storeUserUpdate(user);
    if (m_core.session() == session)
        m_core.currentUser()->mode = mode;
}

// The flag belongs to this object, not to the core's state, so the core has to be told explicitly
// to notify its listeners.
void AccountPart::setIsNewUserToFalse() {
    m_isNewUser = false;
    m_core.notifyListeners();
}

// --- page actions --------------------------------------------------------------------------

QVariantMap AccountPart::rememberedAccount() const {
    // Searches the list already in memory and does not load it: before reloadLocalUsers has run,
    // the map is empty. It is also empty unless the account was saved with the value 1.
    const QString remembered = rememberedEmail();
    const User *user = remembered.isEmpty() ? nullptr : firstWithEmail(m_localUsers, remembered);
    if (!user || user->saveUsernameAndPassword != 1)
        return {};
    return {{QStringLiteral("email"), user->email}, {QStringLiteral("password"), user->password}};
}

void AccountPart::login(const QString &email, const QString &password, bool saveUserData) {
    // Handed over here rather than as the page's argument, so the password never sits
    // in the page stack.
    m_pendingLogin = Credentials{email, password, saveUserData ? 1 : 0};
    // The credentials must be in place before this push, because the opened page calls
    // waitingPageOpened, which collects them.
    m_core.navigator().push(QString::fromLatin1(routes::velWaitingPage));
}

void AccountPart::waitingPageOpened() {
    startGuarded(waitingPageFlow(), "sign-in");
}

QCoro::Task<> AccountPart::waitingPageFlow() {
    // Taking the credentials empties the member, so the password is not kept there and a later
    // opening of the waiting page signs in silently instead of repeating this login.
    const std::optional<Credentials> credentials = std::exchange(m_pendingLogin, std::nullopt);
    const QString language = S().locale();
    if (credentials)
        co_await handleLoginAndNavigation(credentials->email, credentials->password,
                                          credentials->saveUsernameAndPassword, language);
    else
        co_await handleLoginAndNavigation(QString(), QString(), std::nullopt, language);
}

void AccountPart::logoutPageOpened() {
    startGuarded(logoutPageFlow(), "sign-out");
}

QCoro::Task<> AccountPart::logoutPageFlow() {
    // logoutUser throws its request failure only after the local sign-out, so the wrapper can show
    // it without holding up the check below.
    co_await m_core.internetRequestLoading([this]() -> QCoro::Task<> {
        m_core.setStatusIsLoading(QString());
        co_await logoutUser();
    });
    // Signed out even when the service could not be told (its failure has been shown).
    if (!signedIn())
        openAlone(routes::loginRegisterPage);
}

// Captures only the navigator, guarded, so the button works even if this part is gone. The route
// is kept as a bare pointer and must outlive the dialog, as the constants in routes do.
DialogAction AccountPart::openAloneAction(const char *route) const {
    return [navigator = QPointer<Navigator>(&m_core.navigator()), route] {
        if (navigator)
            navigator->pushAndRemoveAll(QString::fromLatin1(route));
    };
}

QCoro::Task<bool> AccountPart::runConfirmed(QString loadingText, std::function<QCoro::Task<bool>()> operation,
                                            bool closeDialog) {
    bool succeeded = false;
    co_await m_core.internetRequestLoading([&]() -> QCoro::Task<> {
        m_core.setStatusIsLoading(loadingText);
        if (closeDialog)
            m_core.navigator().closeTopDialog();
        if (!co_await operation())
            throw CustomException(notConfirmedText);
        succeeded = true;
    });
    co_return succeeded;
}

void AccountPart::submitRegistration(const QString &email, const QString &password, bool remember) {
    startGuarded(registrationFlow(email, password, remember), "registration");
}

// The flows take their strings by value: the starter returns while the flow is still waiting, and
// references to its arguments would then dangle. The lambda may refer to these copies, as it is
// awaited here.
QCoro::Task<> AccountPart::registrationFlow(QString email, QString password, bool remember) {
    const bool registered = co_await runConfirmed(QStringLiteral("Registierung läuft..."), [&] {
        return registerUser(email, password, remember, QStringLiteral("de"));
    });
    if (registered)
        co_await m_core.dialogs().showCustomOkDialog(
            QStringLiteral("Registrierung abschließen"),
            QStringLiteral("Öffnen Sie ihr Email-Postfach und aktivieren Sie ihr Konto."),
            openAloneAction(routes::loginPage));
}

void AccountPart::requestResetCode(const QString &email) {
    startGuarded(requestResetCodeFlow(email), "password reset code");
}

// The true closes the dialog in which the e-mail was typed before the request is sent. The e-mail
// goes along to the next page, which needs it together with the code.
QCoro::Task<> AccountPart::requestResetCodeFlow(QString email) {
    const bool sent = co_await runConfirmed(
        QStringLiteral("Token wird per Email versendet."), [&] { return resetPassword(email); }, true);
    if (sent)
        m_core.navigator().push(forgetPasswordPageKind(), email);
}

void AccountPart::submitPasswordReset(const QString &email, const QString &resetCode,
                                      const QString &newPassword) {
    startGuarded(passwordResetFlow(email, resetCode, newPassword), "password reset");
}

QCoro::Task<> AccountPart::passwordResetFlow(QString email, QString resetCode, QString newPassword) {
    const S texts{};
    const bool reset = co_await runConfirmed(
        texts.resetPasswordProcess(), [&] { return resetPasswordWithToken(email, resetCode, newPassword); });
    if (reset)
        co_await m_core.dialogs().showCustomOkDialog(texts.successful(), texts.successfulResetPassword(),
                                                     openAloneAction(routes::loginPage));
}

void AccountPart::submitPasswordChange(const QString &currentPassword, const QString &newPassword) {
    startGuarded(passwordChangeFlow(currentPassword, newPassword), "password change");
}

QCoro::Task<> AccountPart::passwordChangeFlow(QString currentPassword, QString newPassword) {
    const bool changed = co_await runConfirmed(QStringLiteral("Änderungen werden gespeichert..."), [&] {
        return changePasswordUser(currentPassword, newPassword);
    });
    if (!changed)
        co_return;
    emit passwordChangeSucceeded(); // the page empties its fields before the dialog shows
    // OK returns to the profile page already in the stack, closing what lies above it, instead of
    // opening a new one.
    co_await m_core.dialogs().showCustomOkDialog(
        QStringLiteral("Neues Passwort"), QStringLiteral("Das Passwort wurde erfolgreich geändert."),
        [navigator = QPointer<Navigator>(&m_core.navigator())] {
            if (navigator)
                navigator->popUntil(QString::fromLatin1(routes::myProfilPage));
        });
}

void AccountPart::askToDeleteAccount() {
    const QPointer<AccountPart> self(this);
    m_core.dialogs().showCustomOkCancelDialog(
        QStringLiteral("Konto unwiderruflich löschen?"),
        QStringLiteral("Wenn Sie das Konto löschen werden alle Verbindungen mit den gekoppelten "
                       "Lüftungsgeräten getrennt."),
        [self] {
            if (self)
                startGuarded(self->deleteAccountFlow(), "account deletion");
        },
        [self] {
            if (self)
                self->m_core.navigator().closeTopDialog();
        });
}

QCoro::Task<> AccountPart::deleteAccountFlow() {
    // Kept outside the operation because runConfirmed passes on only success or failure. No value
    // means an unknown reply; an empty text is a success and shows deletedText instead.
    std::optional<QString> notice;
    const bool deleted = co_await runConfirmed(
        QStringLiteral("Konto wird gelöscht..."),
        [&]() -> QCoro::Task<bool> {
            notice = co_await deleteCurrentUser();
            co_return notice.has_value();
        },
        true);
    if (deleted)
        co_await m_core.dialogs().showCustomOkDialog(QStringLiteral("Vorgang erfolgreich"),
                                                     notice->isEmpty() ? deletedText : *notice,
                                                     openAloneAction(routes::loginRegisterPage));
    else if (!m_core.currentUser())
        openAlone(routes::loginRegisterPage); // deleted at the service; the store failure has been shown
}

// A failed store write is left to the wrapper, and the current user then keeps the previous mode.
void AccountPart::chooseUserMode(int mode) {
    // The mode page keeps its own selection: no notification afterwards.
    startGuarded(m_core.internetRequestLoading([this, mode]() { return modifyUserMode(mode); }, false),
                 "user mode");
}

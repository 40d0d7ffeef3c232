#pragma once

#include "change_notifier/state_part.h"
#include "navigation/dialog_action.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

class UnitsPart;

// The accounts: sign-in (also silently at start), sign-out, registration, password reset
// and change, deletion and the view mode, with the accounts stored on this machine.
// Owns whether this is the account's first sign-in here, and the stored accounts.
//
// Two layers: the account operations (QCoro tasks that report failures by throwing, as
// the pages' wrapper expects), and the page actions (a task each, which runs the
// operation through the request wrapper and then opens the next page or the result
// dialog, plus a Q_INVOKABLE starter for QML that nobody awaits).
//
// The local store is written before the state in memory changes, so a store that
// cannot be written leaves the app as it was (and its message reaches the wrapper).
class AccountPart : public StatePart {
    Q_OBJECT
    Q_PROPERTY(bool isNewUser READ isNewUser NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    AccountPart(StateCore &core, UnitsPart &units, QObject *parent = nullptr);

    bool isNewUser() const { return m_isNewUser; }
    const QList<User> &localUsers() const { return m_localUsers; }
    // A signed-in user with a token.
    bool signedIn() const;
    // The signed-in user's e-mail; empty when nobody is signed in.
    QString email() const;
    // The signed-in user's view: 0 standard, 1 expert.
    int mode() const;
    // The app's version text ("1.1.2"), shown on the profile page.
    QString appVersion() const { return m_appVersion; }
    // The version the sign-in compares with the units' minimum app version; tests set
    // other version texts ("1.10.0").
    void setAppVersion(QString version) { m_appVersion = std::move(version); }
    // The app version number: the version text with every "." removed ("1.10.0" gives 1100).
    int appVersionNumber() const;

    // --- account operations ---------------------------------------------------------------
    // Signs in with credentials (the token becomes the user's) and records the account
    // in the local store. Fails with the exceptions of the Login reply.
    QCoro::Task<> loginUser(QString email, QString password, int saveUsernameAndPassword, QString language);
    // loginUser, with its failure shown in the sign-in dialogs; false after a failure.
    QCoro::Task<bool> handleLogin(QString email, QString password, int saveUsernameAndPassword,
                                  QString language);
    // The waiting page's work: signs in (silently with the remembered account when the
    // e-mail is empty), loads the units and opens the start page, or the entry page.
    QCoro::Task<> handleLoginAndNavigation(QString email, QString password,
                                           std::optional<int> saveUsernameAndPassword, QString language);
    // Signs out. The local token is forgotten whatever the service answers; a failure
    // of the request is thrown afterwards for the wrapper to show.
    QCoro::Task<> logoutUser();
    // Creates the account; true when the service reported success (the account then
    // waits for its confirmation), false for a reply the app does not know.
    QCoro::Task<bool> registerUser(QString email, QString password, bool remember, QString language);
    // Asks for a reset code by mail; true on the service's success.
    QCoro::Task<bool> resetPassword(QString email);
    // Sets a new password with the mailed code; true on the service's success.
    QCoro::Task<bool> resetPasswordWithToken(QString email, QString resetCode, QString newPassword);
    // Changes the signed-in user's password; true on the service's success.
    QCoro::Task<bool> changePasswordUser(QString currentPassword, QString newPassword);
    // Deletes the signed-in user's account: the text to show ("" or a notice), or none
    // when the service's reply is one the app does not know (then nothing was deleted).
    QCoro::Task<std::optional<QString>> deleteCurrentUser();
    // Stores the view mode (0 or 1) of the signed-in user; listeners are not notified.
    QCoro::Task<> modifyUserMode(int mode);
    Q_INVOKABLE void setIsNewUserToFalse();

    // --- page actions -----------------------------------------------------------------------
    // Login page: the remembered account's e-mail and password, when it may fill them in
    // ({"email", "password"}); an empty map otherwise.
    Q_INVOKABLE QVariantMap rememberedAccount() const;
    // Login page, "Login": opens the waiting page, which signs in with these credentials.
    Q_INVOKABLE void login(const QString &email, const QString &password, bool saveUserData);
    // Waiting page, when it opens: signs in with the credentials of login(), or silently.
    Q_INVOKABLE void waitingPageOpened();
    QCoro::Task<> waitingPageFlow();
    // Logout waiting page, when it opens: signs out and opens the entry page.
    Q_INVOKABLE void logoutPageOpened();
    QCoro::Task<> logoutPageFlow();
    // Registration page, "Registrieren".
    Q_INVOKABLE void submitRegistration(const QString &email, const QString &password, bool remember);
    QCoro::Task<> registrationFlow(QString email, QString password, bool remember);
    // Password-reset dialog, "Ok": mails a code and opens the page to enter it.
    Q_INVOKABLE void requestResetCode(const QString &email);
    QCoro::Task<> requestResetCodeFlow(QString email);
    // Password-reset page, "Passwort zurücksetzen".
    Q_INVOKABLE void submitPasswordReset(const QString &email, const QString &resetCode,
                                         const QString &newPassword);
    QCoro::Task<> passwordResetFlow(QString email, QString resetCode, QString newPassword);
    // Password change page, "Änderungen übernehmen". passwordChangeSucceeded() tells
    // the page to empty its fields before the result dialog shows.
    Q_INVOKABLE void submitPasswordChange(const QString &currentPassword, const QString &newPassword);
    QCoro::Task<> passwordChangeFlow(QString currentPassword, QString newPassword);
    // Profile page, "Konto löschen": asks for confirmation; its OK deletes the account.
    Q_INVOKABLE void askToDeleteAccount();
    QCoro::Task<> deleteAccountFlow();
    // User mode page: a choice was made.
    Q_INVOKABLE void chooseUserMode(int mode);

    // Routes and page kinds the account pages open.
    static QString forgetPasswordPageKind() { return QStringLiteral("ForgetPasswordPage"); }

signals:
    void passwordChangeSucceeded();

private:
    struct Credentials {
        QString email;
        QString password;
        int saveUsernameAndPassword = 1;
    };

    QCoro::Task<> reloadLocalUsers();
    // Writes the user's row (every row of its e-mail) and mirrors it in localUsers.
    QCoro::Task<> storeUserUpdate(User user);
    // Writes the row with an empty token; on success the sign-out mark is removed.
    QCoro::Task<> clearStoredToken(User user);
    QCoro::Task<> loadUnitsAndOpenStartPage();
    void showLoginFailure(std::exception_ptr failure);
    // Closes the top dialog and the waiting page below it.
    void leaveWaitingPage();
    void openAlone(const char *route);
    DialogAction openAloneAction(const char *route) const;
    // Runs the operation through the request wrapper under the loading text (closing the
    // top dialog first when asked). A reply the app does not know (false) is reported as
    // not confirmed, never as success. True when the operation succeeded.
    QCoro::Task<bool> runConfirmed(QString loadingText, std::function<QCoro::Task<bool>()> operation,
                                   bool closeDialog = false);

    UnitsPart &m_units;
    bool m_isNewUser = false;
    QList<User> m_localUsers;
    QString m_appVersion;
    std::optional<Credentials> m_pendingLogin;
};

#pragma once

// The accounts part against the in-process simulator, with its local store and settings
// in real files of a temporary directory.

#include "sim_state_fixture.h"

#include "change_notifier/account_part.h"
#include "controller/db_provider.h"
#include "controller/login_register_local_db_controller.h"
#include "navigation/vel_dialog_model.h"
#include "platform/data_protection.h"
#include "platform/key_value_settings.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace statetest {

inline const QString kPassword = QStringLiteral("Lueften#2026");

// one@ has one unit, multi@ two, none@ none; unconfirmed@ has not confirmed its address;
// mails to mailfail.example fail.
inline QByteArray accountScenario() {
    return testdata::world("account");
}

struct AccountFixture : SimFixture {
    QTemporaryDir dir;

    explicit AccountFixture(const QString &baseUrlOverride = {})
        : SimFixture(accountScenario(), baseUrlOverride) {
        useStore();
        openPrefs(dir.filePath(QStringLiteral("settings.ini")));
        navigator.pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
    }
    ~AccountFixture() { DBProvider::db().reset(); }

    AccountPart &account() const { return *provider->account(); }
    QString dbPath() const { return dir.filePath(DBProvider::databaseFileName()); }

    // Opens the store afresh, as the next run of the app would.
    void useStore(std::shared_ptr<DataProtection> protection = {}) {
        DBProviderOptions options;
        options.databasePath = dbPath();
        options.protection = protection ? std::move(protection) : createUserDataProtection(dir.path());
        options.busyTimeoutMs = 100;
        DBProvider::db().reset(std::move(options));
    }

    // A token the simulator accepts for the account.
    QString freshToken(const QString &email) const {
        return interpretLoginReply(
            waitForTask(core().accountClient().login(email, kPassword, QStringLiteral("de"))));
    }
    void storeAccount(const QString &email, const QString &password, std::optional<QString> token,
                      int save = 1) const {
        User user;
        user.email = email;
        user.password = password;
        user.token = std::move(token);
        user.saveUsernameAndPassword = save;
        waitForTask(LoginRegisterLocalDBController::saveNewUserToLocalDB(user));
    }
    // A row with NULL in every column.
    void storeNullRow() const {
        QSqlQuery query(waitForTask(DBProvider::db().database()));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO users DEFAULT VALUES")));
    }
    QList<User> stored() const { return waitForTask(LoginRegisterLocalDBController::getUsersFromLocalDB()); }
    static void remember(const QString &email) { prefs().setString(KeyValueSettings::emailKey(), email); }
    static QString remembered() {
        return prefs().getString(KeyValueSettings::emailKey()).value_or(QStringLiteral("<none>"));
    }

    QString currentEmail() const { return core().currentUser() ? core().currentUser()->email : QString(); }
    VelDialogModel *dialog() const { return dialogs.topDialog(); }
    void press(int index) { waitForTask(dialogs.pressButton(index)); }
    QStringList routes() const { return navigator.routes(); }

    // Signs in with the account's credentials the way the sign-in page does.
    void signInWithCredentials(const QString &email, const QString &password = kPassword, bool save = true) {
        account().login(email, password, save);
        waitForTask(account().waitingPageFlow());
    }
};

} // namespace statetest

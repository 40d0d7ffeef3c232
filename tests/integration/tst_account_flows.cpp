// The account flows against the simulator, with the local store and the settings in
// real files: sign-in (silent and with credentials) and its dialogs, the start page and
// the minimum app version, sign-out, registration, password reset and change, deletion,
// the view mode, a damaged store, and secrets in the logs and at rest.

#include "account_fixture.h"

#include "exceptions/exceptions.h"
#include "key_file_faults.h"
#include "log_capture.h"
#include "platform/crash_reporter.h"
#include "platform/package_info.h"
#include "platform/task_guard.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace statetest;

namespace {

// Must differ from kPassword: passwordChange tells a successful change from a refused one by
// comparing the expected stored password with this value, and the secrets test searches the logs
// and files for both.
const QString kNewPassword = QStringLiteral("Neu#Passwort9");
// Expected when registration or deletion gets status 200 with kUnknownPair in the body, so a good
// HTTP status alone must not count as success there.
const QString kNotConfirmed =
    QStringLiteral("Der Server hat den Vorgang nicht bestätigt. Bitte versuchen Sie es erneut.");

// Describes a forced reply of the cloud server for one path. Fields not set here, such as times,
// keep their defaults, so a test that needs the fault to strike just once sets times on the
// result, as secretsStayOutOfLogsAndFiles does.
velsim::Fault replyFault(const QString &path, int status, const QByteArray &body = {}) {
    velsim::Fault fault;
    fault.server = QStringLiteral("cloud");
    fault.pathPattern = path;
    fault.httpStatus = status;
    fault.body = body;
    return fault;
}

// Sent with status 200 to show which flows read the pair in the body. Sign-out finishes without a
// dialog on it, while registration and deletion must report kNotConfirmed.
const QByteArray kUnknownPair = R"({"status":"UserOperationPending","reason":"SUCCESS"})";

// Walks through the whole mail list and keeps the last match, so a later code replaces an earlier
// one. Without a reset mail the result is an empty string, which the length check in passwordReset
// catches.
QString latestResetCode(const velsim::Simulator &sim) {
    QString code;
    for (const velsim::MailRecord &mail : sim.mails())
        if (mail.kind == QLatin1String("password-reset"))
            code = mail.code;
    return code;
}

// Folds a stored row into one string, so that a failed comparison prints the whole row. A null
// token becomes "<null>" and an empty one leaves nothing between the bars: "||1" is an empty token
// with the save flag on, "|<null>|0" a null token with the flag off. The three strings fill %1 to
// %3 in one call, then the flag takes %4.
QString rowSummary(const User &user) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(user.email, user.password, user.token.value_or(QStringLiteral("<null>")))
        .arg(user.saveUsernameAndPassword);
}

} // namespace

// Each test builds its own AccountFixture, so stores, settings and simulator accounts do not carry
// over. The usual course is to prepare rows and faults, start a flow as a Background task, wait
// for its dialog, press a button and wait for the end. Calling useStore() before stored() then
// makes the check read what reached the file, not what the running app still holds in memory.
class TestAccountFlows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The crash reporter is shared
    // by the whole process: a record left by one row would spoil the count in
    // signInFailureDialogs, and a log path set by the secrets test would still point into the
    // folder of a finished fixture.
    void init() {
        crashReporter().clearRecords();
        crashReporter().setLogFilePath(QString());
    }

    // --- silent sign-in at start -------------------------------------------------------------

    void silentSignIn_data() {
        // Rows: "email" (with a token the service accepts), "email!" (empty token),
        // "email=token" (that token), "NULL" (a row of NULLs).
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("setting"); // null: never set
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<QStringList>("routesAfter");
        QTest::addColumn<QString>("signedIn");

        // The stack when nobody could be signed in silently. The row with the refused token ends
        // here too, but after a dialog.
        const QStringList entry{"/LoginRegisterPage"};
        QTest::newRow("first start, empty store") << QStringList{} << QString() << "" << entry << "";
        // The stored row has a token the service accepts, yet it is not used: the setting has to
        // name the account.
        QTest::newRow("setting never written")
            << QStringList{"one@test.example"} << QString() << "" << entry << "";
        QTest::newRow("setting names no row") << QStringList{"one@test.example"} << "multi@test.example"
                                              << "" << entry << "";
        // The setting and the stored e-mail differ in one capital letter only, which is enough for
        // no match.
        QTest::newRow("setting matches only when spelled exactly")
            << QStringList{"one@test.example"} << "One@test.example"
            << "" << entry << "";
        QTest::newRow("remembered row has an empty token")
            << QStringList{"one@test.example!"} << "one@test.example"
            << "" << entry << "";
        // The remembered account is the second row, so the setting and not the row order must
        // decide. An account with one unit goes straight to that unit's values, one with several
        // units to the home page, and one with none to the device search.
        QTest::newRow("second of two accounts, one unit")
            << QStringList{"multi@test.example", "one@test.example"} << "one@test.example"
            << "" << QStringList{"/CurrentValuesPage"} << "one@test.example";
        QTest::newRow("several units") << QStringList{"multi@test.example"} << "multi@test.example"
                                       << "" << QStringList{"/HomePage"} << "multi@test.example";
        // The row of NULLs comes first, so the lookup has to get past it before it reaches the
        // remembered account.
        QTest::newRow("no unit, beside a row of NULLs")
            << QStringList{"NULL", "none@test.example"} << "none@test.example"
            << "" << QStringList{"/FindDevicesLocalNetworkPage"} << "none@test.example";
        // Here the token is sent and refused. The account stays the current user although the app
        // shows the entry page, which is why signedIn still names it.
        QTest::newRow("token no longer accepted")
            << QStringList{"one@test.example=abgelaufen"} << "one@test.example"
            << "Bitte melden Sie sich erneut an und versuchen Sie es nochmals." << entry
            << "one@test.example";
    }

    // Stores the rows, reopens the store as a new run would, and lets the waiting page decide
    // where the app goes. The last column is compared with the current user's e-mail, not with the
    // signed-in state.
    void silentSignIn() {
        QFETCH(QStringList, rows);
        QFETCH(QString, setting);
        QFETCH(QString, dialogText);
        QFETCH(QStringList, routesAfter);
        QFETCH(QString, signedIn);
        AccountFixture f;
        for (const QString &row : rows) {
            // The markers are tested before the plain case, because a plain row is an e-mail for
            // which a valid token is fetched. With "=", section 0 is the e-mail and everything
            // from section 1 on is the token, so a token may itself contain "=".
            if (row == QLatin1String("NULL"))
                f.storeNullRow();
            else if (row.endsWith(QLatin1Char('!')))
                f.storeAccount(row.chopped(1), kPassword, QStringLiteral(""));
            else if (row.contains(QLatin1Char('=')))
                f.storeAccount(row.section(QLatin1Char('='), 0, 0), kPassword,
                               row.section(QLatin1Char('='), 1));
            else
                f.storeAccount(row, kPassword, f.freshToken(row));
        }
        // A null string leaves the setting unwritten, as on a first start. An empty string would
        // be written and would test something else.
        if (!setting.isNull())
            f.remember(setting);
        f.useStore(); // a new run of the app
        // Drops whatever the preparation sent, so that the check for an empty request list below
        // sees the flow alone.
        f.sim.clearRequests();

        // The flow stops at its dialog until a button is pressed. Waiting for it directly would
        // never get as far as the press, so it runs beside the test and is awaited after the
        // dialog.
        Background run(f.account().waitingPageFlow());
        if (!dialogText.isEmpty()) {
            QTRY_VERIFY(f.dialog());
            QCOMPARE(f.dialog()->text(), dialogText);
            f.press(0);
        }
        QTRY_VERIFY(run.done());
        // A refused token is reported by the dialog; it must not leave the flow as an exception as
        // well.
        QVERIFY(!run.state->error);

        QCOMPARE(f.routes(), routesAfter);
        QCOMPARE(f.currentEmail(), signedIn);
        QCOMPARE(f.core().status(), Status::IsReady);
        // All stored rows are loaded, the row of NULLs included, and a refused token does not
        // remove its row.
        QCOMPARE(f.account().localUsers().size(), rows.size());
        if (signedIn.isEmpty())
            QVERIFY2(f.sim.requests().isEmpty(), "nobody to sign in: nothing is sent");
        if (routesAfter == QStringList{"/CurrentValuesPage"})
            QCOMPARE(f.core().currentVentilationUnit()->guid, qint64(31));
    }

    // A key that is lost makes the stored secrets unreadable: the account is asked to
    // sign in, and that sign-in stores fresh secrets in the same row.
    void unreadableSecretsAskForTheSignInAndAreReplaced() {
        // The key fault comes after the row is written and before the store is reopened. That
        // order is what makes the secrets unreadable: they were protected with a key that no
        // longer exists when they are read.
        AccountFixture f;
        f.storeAccount(QStringLiteral("one@test.example"), kPassword, f.freshToken("one@test.example"));
        f.remember(QStringLiteral("one@test.example"));
        applyKeyFault(f.dir.filePath(SodiumDataProtection::keyFileName()), KeyFault::missing);
        f.useStore();

        waitForTask(f.account().waitingPageFlow());
        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QVERIFY(!f.core().currentUser());

        // The login form lies on top of the entry page. A successful sign-in replaces the whole
        // stack, so just the values page is left.
        f.navigator.push(QStringLiteral("/LoginPage"));
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        QCOMPARE(f.routes(), QStringList{"/CurrentValuesPage"});
        // Reopened once more, so the secrets are read back from the file with the new key. One row
        // with a readable password shows that the old row was reused and no second one added.
        f.useStore();
        const QList<User> rows = f.stored();
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows[0].storedSecretUnreadable);
        QCOMPARE(rows[0].password, kPassword);
        QCOMPARE(rows[0].token, f.core().currentUser()->token);
    }

    // --- sign-in with credentials ------------------------------------------------------------

    void credentialSignIn_data() {
        QTest::addColumn<bool>("knownAccount"); // a row of the account exists, with another password
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("newUser");
        QTest::addColumn<QString>("storedPassword");
        // The account counts as new because no row for its e-mail exists yet.
        QTest::newRow("first sign-in on this computer") << false << true << true << kPassword;
        // The password typed in is the one the service accepts, but the row holds another and
        // keeps it. Token and save flag are rewritten: the flag goes from 1 to 0 because save is
        // false.
        QTest::newRow("known account keeps its stored password") << true << false << false << "Alt#Pass1";
    }

    // Signs in next to a stored second account and checks both rows afterwards, so a write that
    // hits more than the account's own row is noticed.
    void credentialSignIn() {
        QFETCH(bool, knownAccount);
        QFETCH(bool, save);
        QFETCH(bool, newUser);
        QFETCH(QString, storedPassword);
        AccountFixture f;
        f.storeAccount(QStringLiteral("multi@test.example"), kPassword, QStringLiteral(""));
        if (knownAccount)
            f.storeAccount(QStringLiteral("one@test.example"), QStringLiteral("Alt#Pass1"), std::nullopt);
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginRegisterPage"));
        f.navigator.push(QStringLiteral("/LoginPage"));

        f.signInWithCredentials(QStringLiteral("one@test.example"), kPassword, save);

        QCOMPARE(f.routes(), QStringList{"/CurrentValuesPage"});
        QCOMPARE(f.currentEmail(), QStringLiteral("one@test.example"));
        QVERIFY(f.account().signedIn());
        QCOMPARE(f.account().isNewUser(), newUser);
        // The e-mail is remembered even when save is off. The save flag decides whether the form
        // may be filled from the row, see rememberedAccountFillsTheFormOnlyWhenAllowed.
        QCOMPARE(f.remembered(), QStringLiteral("one@test.example"));
        const QString token = *f.core().currentUser()->token;
        QVERIFY(!token.isEmpty());
        f.useStore();
        const QList<User> rows = f.stored();
        QCOMPARE(rows.size(), 2);
        // The row of the account under test is the second one, as the other account was stored
        // first. For the known account this compares with the old password, the new token and a
        // flag of 0.
        QCOMPARE(rowSummary(rows[1]),
                 QStringLiteral("one@test.example|%1|%2|%3").arg(storedPassword, token).arg(save ? 1 : 0));
        QCOMPARE(rowSummary(rows[0]), QStringLiteral("multi@test.example|%1||1").arg(kPassword));

        // The home page's hint is closed once; the flag stays cleared.
        QSignalSpy changed(&f.account(), &AccountPart::changed);
        // The spy is created after the sign-in, so signals of the sign-in are not counted. For the
        // known account the flag is already false, and one signal is expected all the same.
        f.account().setIsNewUserToFalse();
        QVERIFY(!f.account().isNewUser());
        QCOMPARE(changed.count(), 1);
    }

    // The press column is an index into the buttons column: for the two-button dialogs 0 tries
    // again and 1 opens the registration.
    void signInFailureDialogs_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("loginStatus"); // forced status of the Login reply; 0: none
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<QStringList>("routesAfter");
        QTest::addColumn<bool>("recorded"); // with the crash reporter

        const QStringList okButton{"Ok"};
        const QStringList choice{"Nochmal probieren", "Registrieren"};
        const QStringList form{"/LoginRegisterPage", "/LoginPage"};
        const QString failed = QStringLiteral("Login fehlgeschlagen");
        const QString wrongCredentials = QStringLiteral("Anmeldedaten sind ungültig. Bitte versuchen Sie es "
                                                        "erneut oder registrieren Sie sich, wenn Sie noch "
                                                        "kein Konto haben.");
        QTest::newRow("wrong password, try again")
            << "one@test.example"
            << "Falsch#1234" << 0 << false << failed << wrongCredentials << choice << 0 << form << false;
        // The registration page is put on top of the login form, so going back returns to the
        // form.
        QTest::newRow("unknown account, register")
            << "wer@test.example" << kPassword << 0 << false << failed << "Benutzerkonto existiert nicht."
            << choice << 1 << QStringList{"/LoginRegisterPage", "/LoginPage", "/RegisterPage"} << false;
        QTest::newRow("address not confirmed")
            << "unconfirmed@test.example" << kPassword << 0 << false << failed
            << "Email-Adresse wurde noch nicht bestätigt. Überprüfen Sie ihr Email-Postfach und aktivieren "
               "Sie "
               "ihr Konto."
            << okButton << 0 << form << false;
        QTest::newRow("no connection")
            << "one@test.example" << kPassword << 0 << true << "Keine Internetverbindung"
            << "Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut." << okButton << 0
            << form << false;
        // The one failure here that is recorded with the crash reporter. The others are answers a
        // user can cause by a wrong entry, an unconfirmed address or a missing connection.
        QTest::newRow("unexpected status")
            << "one@test.example" << kPassword << 404 << false << "Unerwarteter Fehler"
            << "Anmeldevorgang war nicht erfolgreich." << okButton << 0 << form << true;
    }

    // Checks each failure twice: while the dialog is open, with the waiting page still below it,
    // and after the button, when the waiting page has gone and the form is back.
    void signInFailureDialogs() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, loginStatus);
        QFETCH(bool, offline);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QFETCH(int, press);
        QFETCH(QStringList, routesAfter);
        QFETCH(bool, recorded);
        // For the offline row the app is pointed at a port on which nothing listens, so the
        // connection itself fails and no HTTP status exists.
        AccountFixture f(offline ? closedPortUrl() : QString());
        if (loginStatus)
            f.sim.addFault(replyFault(QStringLiteral("/Account/Login"), loginStatus));
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginRegisterPage"));
        f.navigator.push(QStringLiteral("/LoginPage"));

        f.signInWithCredentials(email, password);

        QVERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), title);
        QCOMPARE(f.dialog()->text(), text);
        QCOMPARE(f.dialog()->buttonCaptions(), buttons);
        // The dialog is an entry of the stack too. Taking the first three leaves the pages below
        // it and keeps the check free of the dialog's own name.
        QCOMPARE(f.routes().mid(0, 3), (QStringList{"/LoginRegisterPage", "/LoginPage", "/VelWaitingPage"}));
        QCOMPARE(f.core().status(), Status::IsReady);
        QVERIFY(!f.core().currentUser());
        // A failed sign-in leaves no trace: no current user, no row and no remembered e-mail.
        // Otherwise the next start could try an account that never got in.
        QVERIFY(f.stored().isEmpty());
        QCOMPARE(f.remembered(), QStringLiteral("<none>"));

        f.press(press);
        QCOMPARE(f.routes(), routesAfter);
        const QList<CrashRecord> records = crashReporter().records();
        QCOMPARE(records.size(), recorded ? 1 : 0);
        if (recorded) {
            // The record names the place of the failure and carries the non-fatal reason, since
            // the app goes on running.
            QCOMPARE(records[0].information, (QStringList{"Unerwarteter Fehler - handleLogin()", ""}));
            QCOMPARE(records[0].reason, CrashReporter::nonFatalReason());
        }
    }

    // --- start page and minimum app version ------------------------------------------------------

    void minimumAppVersion_data() {
        QTest::addColumn<QString>("appVersion"); // null: the package version of this build
        QTest::addColumn<int>("unitMinimum");
        QTest::addColumn<bool>("blocks");
        // From the package version ("1.1.2" gives 112), not the text with the build number.
        const int built = packageInfo().versionNumber();
        // This row and the next take the limit from both sides: a minimum equal to the app's
        // number passes, one more blocks. Derived from the build's own number, they stay valid
        // when the package version changes.
        QTest::newRow("as built, equal passes") << QString() << built << false;
        QTest::newRow("as built, one above blocks") << QString() << built + 1 << true;
        // The parts are joined as digits, not weighted by place: "1", "10" and "0" give 1100,
        // whereas 1*100 + 10*10 + 0 would give 200 and fail this row.
        QTest::newRow("1.10.0 is 1100: equal passes") << "1.10.0" << 1100 << false;
        QTest::newRow("1.10.0 against 1101 blocks") << "1.10.0" << 1101 << true;
    }

    // Puts the minimum on one unit and signs in silently. When the app is too old the flow must
    // stay at its dialog for good, so the two outcomes are checked in separate branches.
    void minimumAppVersion() {
        QFETCH(QString, appVersion);
        QFETCH(int, unitMinimum);
        QFETCH(bool, blocks);
        AccountFixture f;
        // The account has two units and only this one asks for a version, so the demand of a
        // single unit is enough to block the app. The QVERIFY stops the test here if the simulator
        // does not accept the parameter.
        QVERIFY(f.sim.setUnitParameter(12, QStringLiteral("MinAppVersion"), unitMinimum));
        if (!appVersion.isNull())
            f.account().setAppVersion(appVersion);
        f.storeAccount(QStringLiteral("multi@test.example"), kPassword, f.freshToken("multi@test.example"));
        f.remember(QStringLiteral("multi@test.example"));

        // Has to run in the background: in the blocking rows this flow does not end.
        Background run(f.account().waitingPageFlow());
        if (!blocks) {
            QTRY_VERIFY(run.done());
            QCOMPARE(f.routes(), QStringList{"/HomePage"});
            return;
        }
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Update erforderlich"));
        QCOMPARE(f.dialog()->text(),
                 QStringLiteral("Die App muss aktualisiert werden, um sie weiter verwenden zu "
                                "können. Öffnen Sie die Vel Brisaro Webseite und aktualisieren "
                                "Sie die App."));
        // Neither its button nor the back action or a tap outside closes it.
        f.press(0);
        QVERIFY(!f.navigator.maybePop());
        QVERIFY(!f.navigator.dismissByBarrier());
        QTest::qWait(50); // a short wait: none of them may close the dialog
        QVERIFY(f.dialog());
        // The flow is still waiting, so the waiting page stays below the dialog and the loading
        // state stays on. Either one ending would let the user reach the app behind the dialog.
        QVERIFY(!run.done());
        QCOMPARE(f.routes(), (QStringList{"/VelWaitingPage", "showCustomOkDialog"}));
        QVERIFY(f.core().isLoading());
    }

    // One unit whose snapshot fails at sign-in: the user still gets in, with the other
    // unit and a card for the failed one, after one dialog that names it.
    void signInWithOneUnitFailing() {
        AccountFixture f;
        f.storeAccount(QStringLiteral("multi@test.example"), kPassword, f.freshToken("multi@test.example"));
        f.remember(QStringLiteral("multi@test.example"));
        // Only the snapshot of unit 12 fails. The login and the other unit's snapshot get their
        // normal replies, so the failure must stay limited to one unit.
        f.sim.addFault(replyFault(QStringLiteral("/api/Snapshot/12"), 500));

        Background run(f.account().waitingPageFlow());
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Nicht alle Geräte geladen"));
        QCOMPARE(f.dialog()->text(),
                 QStringLiteral("Folgende Geräte konnten nicht geladen werden:\nGerät 12: "
                                "Anfrage war nicht erfolgreich. Http Status Code: "
                                "500\n/api/Snapshot/12"));
        f.press(0);
        QTRY_VERIFY(run.done());
        QCOMPARE(f.routes(), QStringList{"/HomePage"});
        // The failed unit keeps its place in the list and shows "?" for its name.
        QCOMPARE(f.unitNames(), (QStringList{"Bad", "?"}));
        QVERIFY(!f.core().isLoading());
    }

    // --- sign-out ----------------------------------------------------------------------------------

    void signOutForgetsTheTokenWhateverTheReply_data() {
        QTest::addColumn<int>("status"); // forced Logout reply; 0: the service's own
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dialogText");
        QTest::newRow("success") << 0 << QByteArray() << "";
        // Unlike registration and deletion, a sign-out does not need the service's confirmation:
        // the token is dropped locally in any case, so an unknown pair brings no dialog.
        QTest::newRow("pair the app does not know") << 200 << kUnknownPair << "";
        QTest::newRow("server failure")
            << 500 << QByteArray("kaputt")
            << "Anfrage war nicht erfolgreich. Http Status Code: 500\n/Account/Logout";
    }

    // Runs the sign-out against a good, an unknown and a failing reply and expects the same local
    // result each time. Only the dialog differs.
    void signOutForgetsTheTokenWhateverTheReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, dialogText);
        AccountFixture f;
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        f.core().setCurrentVentilationUnit(nullptr);
        // Switches the error filter on so that the check after the flow proves the sign-out resets
        // it; a filter that was never active would pass without any reset.
        f.units().filterVentilationUnitsErrorState();
        if (status)
            f.sim.addFault(replyFault(QStringLiteral("/Account/Logout"), status, body));
        f.navigator.push(QStringLiteral("/VelWaitingLogoutPage"));

        Background run(f.account().logoutPageFlow());
        if (!dialogText.isEmpty()) {
            QTRY_VERIFY(f.dialog());
            QCOMPARE(f.dialog()->text(), dialogText);
            f.press(0);
        }
        QTRY_VERIFY(run.done());

        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QVERIFY(!f.core().currentUser());
        QVERIFY(!f.account().signedIn());
        QVERIFY(!f.units().errorFilterActive());
        f.useStore();
        QCOMPARE(f.stored().size(), 1);
        // The token is written as an empty string, not as null. The row itself stays, and its
        // e-mail and password still fill the form.
        QCOMPARE(f.stored()[0].token, std::optional<QString>(""));
        // The account is still remembered for the sign-in form, but no longer signs in alone.
        QCOMPARE(f.remembered(), QStringLiteral("one@test.example"));
        QCOMPARE(f.account().rememberedAccount(),
                 (QVariantMap{{"email", "one@test.example"}, {"password", kPassword}}));
        f.sim.clearRequests();
        // No dialog is expected here, so the flow can be awaited directly. The empty token ends it
        // before anything is sent.
        waitForTask(f.account().waitingPageFlow());
        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QVERIFY(f.sim.requests().isEmpty());
    }

    // A sign-out while another program holds the store locked: the row keeps the token,
    // the failure is shown, and the next start still does not sign in with that token (it
    // clears the row instead). A later sign-in with credentials signs in silently again.
    void signOutThatCannotRewriteTheRow() {
        AccountFixture f;
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        QCOMPARE(f.routes(), QStringList{"/CurrentValuesPage"});
        f.navigator.push(QStringLiteral("/VelWaitingLogoutPage"));
        const QString lockName = QStringLiteral("other-program");
        {
            // The block limits the life of this connection object. Qt requires that no
            // QSqlDatabase copy or query of a connection is left when removeDatabase is called, so
            // that call follows the closing brace.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
            other.setDatabaseName(f.dbPath());
            QVERIFY(other.open());
            // SQLite lets one connection at a time write, and this transaction takes that right
            // until the ROLLBACK. The rollback comes after the flow has ended, so the lock covers
            // the whole sign-out.
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));

            Background run(f.account().logoutPageFlow());
            QTRY_VERIFY(f.dialog());
            QCOMPARE(f.dialog()->title(), QStringLiteral("Fehler"));
            QVERIFY2(f.dialog()->text().startsWith(QStringLiteral(
                         "Die lokale Datenbank wird gerade von einem anderen Programm verwendet.")),
                     qPrintable(f.dialog()->text()));
            f.press(0);
            QTRY_VERIFY(run.done());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        QSqlDatabase::removeDatabase(lockName);
        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QVERIFY(!f.account().signedIn());

        // The next start: the row still holds a token, which is not used.
        f.useStore();
        // Confirms the starting point: the token really survived in the row. Without this, the
        // checks that it is not used would pass for the simple reason that it was gone. A null
        // token would fail here as well.
        QVERIFY(!f.stored()[0].token.value_or(QString()).isEmpty());
        f.sim.clearRequests();
        f.navigator.pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
        waitForTask(f.account().waitingPageFlow());
        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QVERIFY(!f.account().signedIn());
        QVERIFY(f.sim.requests().isEmpty());
        // Written by the start just made: with the lock gone, the clearing that failed at the
        // sign-out has been caught up on.
        QCOMPARE(f.stored()[0].token, std::optional<QString>(""));
        QCOMPARE(f.remembered(), QStringLiteral("one@test.example"));

        // Signed in with credentials, the account signs in alone at the start after.
        f.navigator.push(QStringLiteral("/LoginPage"));
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        QCOMPARE(f.routes(), QStringList{"/CurrentValuesPage"});
        f.useStore();
        // Puts the stack where a start of the app has it, so the route checked below is the result
        // of the flow and not left over from the sign-in.
        f.navigator.pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
        waitForTask(f.account().waitingPageFlow());
        QCOMPARE(f.routes(), QStringList{"/CurrentValuesPage"});
        QVERIFY(f.account().signedIn());
    }

    // The row is stored with the save flag 0. The setting names the account, yet no e-mail or
    // password is handed to the form, in contrast to the sign-out test, where the flag is on.
    void rememberedAccountFillsTheFormOnlyWhenAllowed() {
        AccountFixture f;
        f.storeAccount(QStringLiteral("one@test.example"), kPassword, QStringLiteral(""), 0);
        f.remember(QStringLiteral("one@test.example"));
        waitForTask(f.account().waitingPageFlow());
        QVERIFY(f.account().rememberedAccount().isEmpty());
    }

    // --- registration ------------------------------------------------------------------------------

    // A second registration of an e-mail adds a row; from then on every update and the
    // deletion by e-mail concern both rows.
    void registrationAddsARowPerRegistration() {
        AccountFixture f;
        const QString email = QStringLiteral("neu@test.example");
        f.storeAccount(email, QStringLiteral("Alt#Pass1"), std::nullopt);
        f.navigator.pushAndRemoveAll(QStringLiteral("/RegisterPage"));

        // The last argument is the save flag: false ends up as the 0 at the end of the new row.
        // The row also has a null token, because registering does not sign the account in.
        Background run(f.account().registrationFlow(email, kPassword, false));
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Registrierung abschließen"));
        QCOMPARE(f.dialog()->text(),
                 QStringLiteral("Öffnen Sie ihr Email-Postfach und aktivieren Sie ihr Konto."));
        // The status is ready again while the dialog is still open, not only after it is closed.
        QCOMPARE(f.core().status(), Status::IsReady);
        f.press(0);
        QTRY_VERIFY(run.done());
        QCOMPARE(f.routes(), QStringList{"/LoginPage"});
        QVERIFY(f.sim.hasAccount(email));
        QCOMPARE(f.currentEmail(), email);
        // The registered account becomes the current user without being signed in, and it is not
        // remembered. With an older row for the same e-mail it does not count as new either.
        QVERIFY(!f.account().signedIn());
        QVERIFY(!f.account().isNewUser());
        QCOMPARE(f.remembered(), QStringLiteral("<none>"));
        f.useStore();
        QList<User> rows = f.stored();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rowSummary(rows[1]), QStringLiteral("%1|%2|<null>|0").arg(email, kPassword));

        // Takes the place of opening the activation mail. Without it the sign-in would end in the
        // dialog about an unconfirmed address.
        QVERIFY(f.sim.confirmAccount(email));
        f.signInWithCredentials(email);
        QCOMPARE(f.routes(), QStringList{"/FindDevicesLocalNetworkPage"});
        QVERIFY(!f.account().isNewUser());
        const QString token = *f.core().currentUser()->token;
        rows = f.stored();
        QCOMPARE(rows.size(), 2);
        // Before the sign-in the rows hold different passwords, the older one first. Afterwards
        // both show the older password, the same new token and flag 1, although the sign-in used
        // the newer password.
        for (const User &row : rows) // the first row's values, written to both
            QCOMPARE(rowSummary(row), QStringLiteral("%1|Alt#Pass1|%2|1").arg(email, token));

        // Both rows share the e-mail, so one deletion has to empty the store.
        Background deletion(f.account().deleteAccountFlow());
        QTRY_VERIFY(f.dialog());
        f.press(0);
        QTRY_VERIFY(deletion.done());
        QVERIFY(f.stored().isEmpty());
    }

    void registrationFailures_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("forcedBody"); // a 200 reply of the Register endpoint
        QTest::addColumn<QString>("text");
        QTest::newRow("account exists")
            << "one@test.example" << QByteArray()
            << "Benutzer konnte nicht am Server angelegt werden. Ungültige Email-Adresse oder Passwort. "
               "Möglicherweise besteht bereits ein Konto mit dieser E-Mail-Adresse.";
        // No reply is forced here: the simulator itself fails to send mail to this domain. The
        // same domain serves the reset and deletion cases.
        QTest::newRow("mail not sent")
            << "neu@mailfail.example" << QByteArray()
            << "Aktivierungscode konnte nicht an die angegebene Email-Adresse gesendet "
               "werden.";
        QTest::newRow("pair the app does not know: no success shown")
            << "neu@test.example" << kUnknownPair << kNotConfirmed;
    }

    // Every row must leave the form open and store nothing, including the one whose reply has
    // status 200. A row or current user left behind would stand for a registration the app
    // reported as failed.
    void registrationFailures() {
        QFETCH(QString, email);
        QFETCH(QByteArray, forcedBody);
        QFETCH(QString, text);
        AccountFixture f;
        if (!forcedBody.isEmpty())
            f.sim.addFault(replyFault(QStringLiteral("/Account/Register"), 200, forcedBody));
        f.navigator.pushAndRemoveAll(QStringLiteral("/RegisterPage"));

        Background run(f.account().registrationFlow(email, kPassword, true));
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(f.dialog()->text(), text);
        f.press(0);
        QTRY_VERIFY(run.done());
        QCOMPARE(f.routes(), QStringList{"/RegisterPage"});
        QVERIFY(!f.core().currentUser());
        QVERIFY(f.stored().isEmpty());
    }

    // --- password reset ----------------------------------------------------------------------------

    void passwordReset() {
        // Goes through both steps of the reset: requesting the code, which is read from the
        // simulator's mail, and setting the new password with it.
        AccountFixture f;
        const QString email = QStringLiteral("one@test.example");
        f.storeAccount(email, kPassword, QStringLiteral(""));
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginPage"));
        // Stands for the dialog in which the e-mail is entered; a bare QObject serves as its
        // model. The flow has to close it, as the next check finds only the login page and the
        // code page.
        f.navigator.pushDialog(QStringLiteral("VelAlertResetPassword"), new QObject);

        waitForTask(f.account().requestResetCodeFlow(email));
        QCOMPARE(f.routes(), (QStringList{"/LoginPage", "ForgetPasswordPage"}));
        // The code page gets the e-mail as its argument, since the second step needs it together
        // with the code.
        QCOMPARE(f.navigator.top()->argument().toString(), email);
        const QString code = latestResetCode(f.sim);
        QCOMPARE(code.size(), 6);

        Background run(f.account().passwordResetFlow(email, code, kNewPassword));
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Erfolgreich"));
        QCOMPARE(f.dialog()->text(), QStringLiteral("Passwort wurde erfolgreich zurückgesetzt."));
        f.press(0);
        QTRY_VERIFY(run.done());
        QCOMPARE(f.routes(), QStringList{"/LoginPage"});

        // The service takes the new password; the stored one is not touched by a reset.
        QVERIFY(!interpretLoginReply(
                     waitForTask(f.core().accountClient().login(email, kNewPassword, QStringLiteral("de"))))
                     .isEmpty());
        QCOMPARE(f.stored()[0].password, kPassword);
    }

    void passwordResetFailures_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("withCode"); // the second step, with a wrong code
        QTest::addColumn<QString>("text");
        const QString noAccount =
            QStringLiteral("Kein Konto mit dieser E-Mail Adresse gefunden. Bitte registrieren Sie sich neu.");
        QTest::newRow("code for an unknown account") << "wer@test.example" << false << noAccount;
        QTest::newRow("code mail not sent")
            << "gone@mailfail.example" << false
            << "Bestätigungscode konnte nicht an die angegebene Email-Adresse gesendet werden.";
        QTest::newRow("wrong code") << "one@test.example" << true
                                    << "Bestätigungscode ist falsch oder bereits abgelaufen.";
        QTest::newRow("new password for an unknown account") << "wer@test.example" << true << noAccount;
    }

    // A failure in either step must leave the stack as it was, so the routes are noted before the
    // flow and compared after the dialog. The user can then correct the entry on the same page.
    void passwordResetFailures() {
        QFETCH(QString, email);
        QFETCH(bool, withCode);
        QFETCH(QString, text);
        AccountFixture f;
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginPage"));
        if (withCode)
            f.navigator.push(AccountPart::forgetPasswordPageKind(), email);
        const QStringList routesBefore = f.routes();

        // No code is requested in this test, so six zeros cannot match one. Both kinds of flow
        // return a task of the same type, which lets one Background run either.
        Background run(withCode ? f.account().passwordResetFlow(email, QStringLiteral("000000"), kNewPassword)
                                : f.account().requestResetCodeFlow(email));
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(f.dialog()->text(), text);
        f.press(0);
        QTRY_VERIFY(run.done());
        QCOMPARE(f.routes(), routesBefore);
    }

    // --- password change ---------------------------------------------------------------------------

    void passwordChange_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("changed") << kPassword << "Neues Passwort"
                                 << "Das Passwort wurde erfolgreich geändert." << kNewPassword;
        QTest::newRow("current password wrong")
            << "Falsch#1234"
            << "Fehler"
            << "Passwort ist falsch. Bitte versuchen Sie es erneut." << kPassword;
    }

    // An expected stored password equal to kNewPassword marks the successful row. Signal count,
    // remaining pages and both copies of the password are derived from that one column.
    void passwordChange() {
        QFETCH(QString, current);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, storedAfter);
        AccountFixture f;
        f.signInWithCredentials(QStringLiteral("none@test.example"));
        f.navigator.push(QStringLiteral("/MyProfilPage"));
        f.navigator.push(QStringLiteral("/ChangePasswordPage"));
        QSignalSpy succeeded(&f.account(), &AccountPart::passwordChangeSucceeded);

        Background run(f.account().passwordChangeFlow(current, kNewPassword));
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), title);
        QCOMPARE(f.dialog()->text(), text);
        QCOMPARE(succeeded.count(), storedAfter == kNewPassword ? 1 : 0); // before the dialog
        f.press(0);
        QTRY_VERIFY(run.done());
        const QStringList profile{"/FindDevicesLocalNetworkPage", "/MyProfilPage"};
        // Success closes the change page and returns to the profile; a wrong current password
        // keeps the page open for another try. The search page lies at the bottom because this
        // account has no units.
        QCOMPARE(f.routes(),
                 storedAfter == kNewPassword ? profile : profile + QStringList{"/ChangePasswordPage"});
        // The password lives in two places, the current user in memory and the row in the file.
        // Both must agree, so the file is checked after reopening the store.
        QCOMPARE(f.core().currentUser()->password, storedAfter);
        f.useStore();
        QCOMPARE(f.stored()[0].password, storedAfter);
    }

    // --- deletion ------------------------------------------------------------------------------------

    void deletion_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("forcedBody"); // a 200 reply of DeleteUser
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted")
            << "one@test.example" << QByteArray() << "Vorgang erfolgreich"
            << "Konto wurde erfolgreich gelöscht. Eine Bestätigung wurde noch zusätzlich an "
               "ihre Email-Adresse gesendet."
            << true;
        // The account is gone even though the mail failed, so this counts as a success with a
        // different text. No reply is forced; the simulator fails the mail for this domain.
        QTest::newRow("deleted, confirmation mail failed")
            << "gone@mailfail.example" << QByteArray() << "Vorgang erfolgreich"
            << "Konto wurde gelöscht, es konnte jedoch keine Bestätigung an die Email-Adresse gesendet "
               "werden."
            << true;
        // This pair is one the app knows: it gets a text of its own, where kUnknownPair gets
        // kNotConfirmed. In both cases the account and its row have to stay.
        QTest::newRow("refused") << "one@test.example"
                                 << QByteArray(R"({"status":"UserOperationeFailed","reason":"UNKOWN_ERROR"})")
                                 << "Fehler"
                                 << "Unbekannter Benutzer." << false;
        QTest::newRow("pair the app does not know: not reported as deleted")
            << "one@test.example" << kUnknownPair << "Fehler" << kNotConfirmed << false;
    }

    // Starts from the question the user sees, not from the flow, and keeps a second account in the
    // store to show that the deletion touches one account only.
    void deletion() {
        QFETCH(QString, email);
        QFETCH(QByteArray, forcedBody);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, deleted);
        AccountFixture f;
        f.storeAccount(QStringLiteral("multi@test.example"), kPassword, QStringLiteral(""));
        f.signInWithCredentials(email);
        f.navigator.push(QStringLiteral("/MyProfilPage"));
        if (!forcedBody.isEmpty())
            f.sim.addFault(replyFault(QStringLiteral("/Account/DeleteUser"), 200, forcedBody));

        f.account().askToDeleteAccount();
        QCOMPARE(f.dialog()->title(), QStringLiteral("Konto unwiderruflich löschen?"));
        QCOMPARE(f.dialog()->buttonCaptions(), (QStringList{"Abbrechen", "Ok"}));
        f.press(1);
        // Waiting for just any dialog would not do, since the question itself may still be on top.
        // The title tells the result from the question, and the null check comes first because
        // there may be no dialog in between.
        QTRY_VERIFY(f.dialog() && f.dialog()->title() == title);
        QCOMPARE(f.dialog()->text(), text);
        QCOMPARE(f.routes().size(), 3); // the question has closed
        f.press(0);
        // The flow was started by the dialog's button, so the test has no task to wait for; the
        // status returning to ready marks its end.
        QTRY_COMPARE(f.core().status(), Status::IsReady);

        QCOMPARE(f.sim.hasAccount(email), !deleted);
        QCOMPARE(f.core().currentUser() == nullptr, deleted);
        QCOMPARE(f.remembered(), deleted ? QString("") : email);
        QCOMPARE(f.account().localUsers().size(), deleted ? 1 : 2);
        f.useStore();
        const QList<User> rows = f.stored();
        QCOMPARE(rows.size(), deleted ? 1 : 2);
        QCOMPARE(rows[0].email, QStringLiteral("multi@test.example"));
        QCOMPARE(f.routes().last(),
                 deleted ? QStringLiteral("/LoginRegisterPage") : QStringLiteral("/MyProfilPage"));
    }

    // --- view mode ------------------------------------------------------------------------------

    void userModeIsStoredWithoutNotifying() {
        // The spy is set up after the sign-in so that it counts the mode change alone. The new
        // mode must reach both the running app and the file without a change signal.
        AccountFixture f;
        f.signInWithCredentials(QStringLiteral("none@test.example"));
        QSignalSpy changed(&f.account(), &AccountPart::changed);
        waitForTask(f.account().modifyUserMode(1));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.account().mode(), 1);
        f.useStore();
        QCOMPARE(f.stored()[0].mode, 1);
        QVERIFY(!f.stored()[0].token->isEmpty()); // the rest of the row stays
    }

    // --- a store that cannot be used --------------------------------------------------------------

    // Found at start: shown, then the entry page; the app goes on.
    void damagedStoreAtStart() {
        AccountFixture f;
        // Filled with bytes that are no SQLite header, so opening it as a database fails. The same
        // bytes are compared at the end: the app must not overwrite or recreate a file it cannot
        // read.
        writeBytes(f.dbPath(), QByteArray(4096, 'x'));
        f.remember(QStringLiteral("one@test.example"));
        f.useStore();
        int exitCode = -1;
        // The exit action is global and its lambda refers to a local variable. The scope guard
        // puts the previous action back even when a failed check returns early, otherwise a later
        // test could call into a dead stack frame. An exitCode still at -1 shows that the app was
        // not told to quit.
        const GuardExitAction previous = setGuardExitAction([&exitCode](int code) { exitCode = code; });
        const auto restore = qScopeGuard([&] { setGuardExitAction(previous); });

        // Called the way the page does it, without a task to wait for, so the checks that follow
        // poll for the dialog and the routes.
        f.account().waitingPageOpened();
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Fehler"));
        QVERIFY2(f.dialog()->text().startsWith(QStringLiteral("Die lokale Datenbank")),
                 qPrintable(f.dialog()->text()));
        f.press(0);
        QTRY_COMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
        QCOMPARE(exitCode, -1);
        QCOMPARE(f.core().status(), Status::IsReady);
        QCOMPARE(fileBytes(f.dbPath()), QByteArray(4096, 'x'));
    }

    // Found at a sign-in with credentials: the sign-in fails with the store's message,
    // nobody is signed in and the stored rows stay.
    void storeThatCannotBeWrittenAtSignIn() {
        AccountFixture f;
        f.storeAccount(QStringLiteral("multi@test.example"), kPassword, QStringLiteral(""));
        const QString blockedKeyDir = f.dir.filePath(QStringLiteral("blocked"));
        // Creates a folder at the path of the key file. No key can then be read from or written to
        // that path, so the new account's secrets cannot be protected.
        QVERIFY(QDir().mkpath(QDir(blockedKeyDir).filePath(SodiumDataProtection::keyFileName())));
        f.useStore(createUserDataProtection(blockedKeyDir));
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginPage"));

        f.signInWithCredentials(QStringLiteral("one@test.example"));
        QVERIFY(f.dialog());
        QCOMPARE(f.dialog()->title(), QStringLiteral("Login fehlgeschlagen"));
        QCOMPARE(f.dialog()->text(), secretNotProtectableMessage());
        QVERIFY(!f.core().currentUser());
        QCOMPARE(f.remembered(), QStringLiteral("<none>"));
        f.press(0);
        QCOMPARE(f.routes(), QStringList{"/LoginPage"});
        // Back to the fixture's usual protection, with which the first row was written. It is
        // still readable and alone, so the failed sign-in added no half-written row.
        f.useStore();
        QCOMPARE(f.stored().size(), 1);
        QCOMPARE(f.stored()[0].password, kPassword);
    }

    // --- secrets -------------------------------------------------------------------------------------

    // A whole account life: a failed and a good sign-in, a password change and the
    // deletion. Neither password nor the token reach the debug log, the crash log, a
    // shown text or the files in the clear.
    void secretsStayOutOfLogsAndFiles() {
        // Declared before the fixture, so it captures from the fixture's construction on and,
        // being destroyed later, also covers its teardown.
        LogCapture log;
        AccountFixture f;
        crashReporter().setLogFilePath(f.dir.filePath(QStringLiteral("crash.log")));
        QStringList shown;
        // Collects the text of each dialog at the moment it opens. Looking at the top dialog later
        // would miss those already closed.
        QObject::connect(&f.navigator, &Navigator::entryPushed, [&](NavEntry *entry) {
            if (auto *model = qobject_cast<VelDialogModel *>(entry->model()))
                shown << model->title() + model->text();
        });

        // Limited to one use: the first sign-in gets the 404 and is recorded in the crash log, the
        // second reaches the service and succeeds.
        f.sim.addFault([] {
            velsim::Fault fault = replyFault(QStringLiteral("/Account/Login"), 404);
            fault.times = 1;
            return fault;
        }());
        f.navigator.pushAndRemoveAll(QStringLiteral("/LoginPage"));
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        f.press(0); // unexpected failure, recorded
        f.signInWithCredentials(QStringLiteral("one@test.example"));
        QVERIFY(f.account().signedIn());
        const QString token = *f.core().currentUser()->token;

        Background change(f.account().passwordChangeFlow(kPassword, kNewPassword));
        QTRY_VERIFY(f.dialog());
        f.press(0);
        QTRY_VERIFY(change.done());

        // Read before the deletion, while the row with the password and the token is still in the
        // store. Hidden files are included so that none in the folder is passed over.
        QByteArray files;
        QDirIterator it(f.dir.path(), QDir::Files | QDir::Hidden);
        while (it.hasNext())
            files += fileBytes(it.next());
        // A control for the checks below: if the store were not among the files read, the secrets
        // would be absent for the wrong reason.
        QVERIFY(files.contains("one@test.example")); // the store is in these files
        for (const QString &secret : {kPassword, kNewPassword, token}) {
            QVERIFY2(!files.contains(secret.toUtf8()), qPrintable(secret));
            // Searches for the UTF-16 form as well, which is how QString holds text in memory.
            // Each code unit takes two bytes, so a secret of 10 units is searched as 20 bytes.
            QVERIFY2(!files.contains(
                         QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)),
                     qPrintable(secret));
        }

        Background deletion(f.account().deleteAccountFlow());
        QTRY_VERIFY(f.dialog());
        f.press(0);
        QTRY_VERIFY(deletion.done());
        QVERIFY(!f.core().currentUser());

        const QString crashLog = QString::fromUtf8(fileBytes(f.dir.filePath(QStringLiteral("crash.log"))));
        QVERIFY(crashLog.contains(QStringLiteral("Unerwarteter Fehler - handleLogin()")));
        // Together with the crash log entry above and the dialog count below, this proves that
        // each channel recorded something. The three dialogs are the failed sign-in, the password
        // change and the deletion. Without these controls an empty log would pass the search for
        // secrets.
        QVERIFY(LogCapture::anyContains(QStringLiteral("Response status: 200")));
        QVERIFY(shown.size() >= 3);
        for (const QString &secret : {kPassword, kNewPassword, token}) {
            QVERIFY2(!LogCapture::anyContains(secret), qPrintable(secret));
            QVERIFY2(!crashLog.contains(secret), qPrintable(secret));
            for (const QString &text : std::as_const(shown))
                QVERIFY2(!text.contains(secret), qPrintable(text));
        }
    }
};

// Runs with a QCoreApplication and no GUI, as the dialogs are checked as models. The include below
// is needed because the Q_OBJECT class is defined in this source file, so its moc output has to be
// compiled with it.
QTEST_GUILESS_MAIN(TestAccountFlows)
#include "tst_account_flows.moc"

// The account pages in the running app against the simulator: the entry page, field
// validation, failed and successful sign-in to each kind of start page, sign-out, and the
// dialogs' refusal of outside clicks and the back action.

#include "test_app.h"

class TestUiAccount : public QObject {
    Q_OBJECT

    uitest::TestApp app;
    velsim::Simulator &sim = app.sim;
    uitest::AppWindow *window = nullptr;

    // Uses the login form if it is already on top, otherwise rebuilds the stack from the entry
    // page. It ends with the click on the button and does not wait for an outcome, because callers
    // expect different ones: a dialog or one of several start pages.
    void signIn(const QString &email, const QString &password) {
        if (window->topPage() != QLatin1String("/LoginPage")) {
            window->navigator().pushAndRemoveAll(QStringLiteral("/LoginRegisterPage"));
            QTRY_VERIFY(window->find(QStringLiteral("loginButton")));
            window->click(QStringLiteral("loginButton"));
            QVERIFY(window->waitForPage(QStringLiteral("/LoginPage")));
        }
        // The entry page and the login page both have a "loginButton", so the page change must be
        // complete before the form is filled and the button clicked.
        QVERIFY(window->waitForPage(QStringLiteral("/LoginPage")));
        // type() empties the field first, so text left by an earlier test does not matter.
        window->type(QStringLiteral("emailField"), email);
        window->type(QStringLiteral("passwordField"), password);
        window->click(QStringLiteral("loginButton"));
    }

    // Works from any page, since the whole stack is replaced by the logout page; the app itself
    // then moves on to the entry page.
    void signOut() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/VelWaitingLogoutPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/LoginRegisterPage")));
    }

private slots:
    void initTestCase() {
        QVERIFY(app.start({.commandDelayMs = 700}));
        window = &app.window();
    }
    void cleanupTestCase() { app.stop(); }

    // Nobody is remembered: the waiting page gives way to the entry page.
    void startsOnTheEntryPage() {
        QVERIFY(window->waitForPage(QStringLiteral("/LoginRegisterPage")));
        QCOMPARE(window->navigator().depth(), 1);
        QTRY_VERIFY(window->shows(QStringLiteral("Registrieren")));
        window->saveScreenAtAllSizes(QStringLiteral("account_entry"));
    }

    void loginFieldsValidate() {
        window->click(QStringLiteral("loginButton"));
        QVERIFY(window->waitForPage(QStringLiteral("/LoginPage")));
        QTRY_VERIFY(window->find(QStringLiteral("emailField")));
        // A field's label appears above it once something is typed: its line was kept,
        // nothing under it moves.
        const auto buttonY = [&] {
            QQuickItem *button = window->find(QStringLiteral("loginButton"));
            return button ? button->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        QVERIFY(window->settle());
        const qreal before = buttonY();
        window->type(QStringLiteral("emailField"), QStringLiteral("d"));
        QTRY_VERIFY(window->shows(QStringLiteral("E-Mail")));
        QVERIFY(window->settle());
        QCOMPARE(buttonY(), before);
        window->type(QStringLiteral("emailField"), QString());
        window->click(QStringLiteral("loginButton"));
        QTRY_VERIFY(window->shows(QStringLiteral("Email-Adresse darf nicht leer bleiben.")));
        QVERIFY(window->shows(QStringLiteral("Passwort darf nicht leer bleiben.")));
        window->type(QStringLiteral("emailField"), QStringLiteral("demo vel.example"));
        window->type(QStringLiteral("passwordField"), QStringLiteral("lueften"));
        window->click(QStringLiteral("loginButton"));
        QTRY_VERIFY(window->shows(QStringLiteral("Email-Adresse ungültig.")));
        QVERIFY(window->shows(
            QStringLiteral("Das Passwort muss mindestens 8 Zeichen lang sein, aus Groß- und Kleinbuchstaben "
                           "sowie Sonderzeichen (!@#$&*~) und Zahlen bestehen.")));
        QCOMPARE(window->topPage(), QStringLiteral("/LoginPage")); // nothing was sent
        window->saveScreenAtAllSizes(QStringLiteral("account_login_validation"));
    }

    void wrongPasswordOffersRetryAndRegistration() {
        signIn(QStringLiteral("demo@vel.example"), QStringLiteral("Falsch#2026"));
        QTRY_VERIFY_WITH_TIMEOUT(window->dialogs().topDialog(), 10000);
        QCOMPARE(window->dialogs().topDialog()->title(), QStringLiteral("Login fehlgeschlagen"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Login fehlgeschlagen"));
        QTRY_VERIFY(window->shows(QStringLiteral("Nochmal probieren")));
        window->saveScreenAtAllSizes(QStringLiteral("account_login_failed"));

        // Neither a click outside nor the back action closes it.
        const int depth = window->navigator().depth();
        QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(15, 15));
        QTest::keyClick(&window->window(), Qt::Key_Escape);
        QTest::qWait(100); // a short wait: neither may close the dialog
        QCOMPARE(window->navigator().depth(), depth);
        QCOMPARE(window->shownDialogTitle(), QStringLiteral("Login fehlgeschlagen"));

        waitForRetry();
        QCOMPARE(window->topPage(), QStringLiteral("/LoginPage"));
    }

    void signInWithSeveralUnitsOpensTheHomePage() {
        signIn(QStringLiteral("demo@vel.example"), QStringLiteral("Lueften#2026"));
        QVERIFY2(window->waitForPage(QStringLiteral("/HomePage"), 15000),
                 qPrintable(window->navigator().routes().join(',')));
        // The login pages are off the stack, so going back cannot return to the form.
        QCOMPARE(window->navigator().depth(), 1);
        // The count comes from the demo scenario and has to change along with it.
        QCOMPARE(window->state().core().units().size(), 8);
    }

    void profileAndUserMode() {
        window->navigator().push(QStringLiteral("/MyProfilPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/MyProfilPage")));
        QTRY_VERIFY(window->shows(QStringLiteral("demo@vel.example")));
        QVERIFY(window->shows(QStringLiteral("1.1.2")));
        window->saveScreenAtAllSizes(QStringLiteral("account_profile"));
        window->navigator().push(QStringLiteral("/ChangeUserModePage"));
        QVERIFY(window->waitForPage(QStringLiteral("/ChangeUserModePage")));
        QTRY_VERIFY(window->find(QStringLiteral("mode1")));
        window->saveScreenAtAllSizes(QStringLiteral("account_user_mode"));
        QCOMPARE(shownModes(), (QList<bool>{true, false}));
        // By the radio button, then by the picture: one choice shown, the one stored.
        window->click(QStringLiteral("mode1"));
        QTRY_COMPARE(window->state().core().currentUser()->mode, 1);
        QCOMPARE(shownModes(), (QList<bool>{false, true}));
        window->saveScreenAtAllSizes(QStringLiteral("account_user_mode_expert"));
        window->click(QStringLiteral("modePicture0"));
        QTRY_COMPARE(window->state().core().currentUser()->mode, 0);
        QCOMPARE(shownModes(), (QList<bool>{true, false}));
        window->click(QStringLiteral("modePicture1"));
        QTRY_COMPARE(window->state().core().currentUser()->mode, 1);
        QCOMPARE(shownModes(), (QList<bool>{false, true}));
        // Opened again, the page starts at the stored mode.
        window->navigator().pushReplacement(QStringLiteral("/ChangeUserModePage"));
        QVERIFY(window->waitForPage(QStringLiteral("/ChangeUserModePage")));
        QTRY_COMPARE(shownModes(), (QList<bool>{false, true}));
        window->navigator().push(QStringLiteral("/ChangePasswordPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/ChangePasswordPage")));
        QTRY_VERIFY(window->find(QStringLiteral("changePasswordButton")));
        window->type(QStringLiteral("currentPasswordField"), QStringLiteral("Lueften?2026"));
        window->click(QStringLiteral("changePasswordButton"));
        // The underlined field does not take "?" as the special character.
        QTRY_VERIFY(window->shows(QStringLiteral("Passwort darf nicht leer bleiben.")));
        window->saveScreenAtAllSizes(QStringLiteral("account_change_password"));
    }

    // Enter never answers a question whose answer cannot be undone; Tab reaches the
    // buttons, and Enter presses the one that has the keyboard.
    void enterDoesNotDeleteTheAccount() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/MyProfilPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/MyProfilPage")));
        QTRY_VERIFY(window->find(QStringLiteral("deleteAccountRow")));
        window->click(QStringLiteral("deleteAccountRow"));
        QTRY_VERIFY(window->dialogs().topDialog());
        QCOMPARE(window->dialogs().topDialog()->title(), QStringLiteral("Konto unwiderruflich löschen?"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Konto unwiderruflich löschen?"));
        QVERIFY(window->settle());
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTest::keyClick(&window->window(), Qt::Key_Enter);
        QTest::qWait(300); // a short wait: neither key may delete the account
        QVERIFY(window->dialogs().topDialog());
        QCOMPARE(window->shownDialogTitle(), QStringLiteral("Konto unwiderruflich löschen?"));
        QVERIFY(!window->state().isLoading());
        QVERIFY(window->state().core().currentUser());
        QCOMPARE(window->state().core().currentUser()->email, QStringLiteral("demo@vel.example"));
        window->saveScreenAtAllSizes(QStringLiteral("account_delete_question"));

        // Tab to "Abbrechen", Enter: the dialog closes, the account stays.
        QTest::keyClick(&window->window(), Qt::Key_Tab);
        auto *focused = qobject_cast<QQuickItem *>(window->window().activeFocusItem());
        QVERIFY(focused);
        QCOMPARE(focused->property("text").toString(), QStringLiteral("Abbrechen"));
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTRY_VERIFY(!window->dialogs().topDialog());
        QTRY_VERIFY(!window->dialogShown());
        QCOMPARE(window->topPage(), QStringLiteral("/MyProfilPage"));
        QVERIFY(window->state().core().currentUser());
    }

    void signOutReturnsToTheEntryPage() { signOut(); }

    // Each row names an account and the page its sign-in must open. Together with the home page
    // test this covers no unit, one unit and several.
    void startPageDependsOnTheUnits_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("route");
        QTest::newRow("one unit") << "single@vel.example"
                                  << "/CurrentValuesPage";
        QTest::newRow("no unit") << "empty@vel.example"
                                 << "/FindDevicesLocalNetworkPage";
    }
    void startPageDependsOnTheUnits() {
        QFETCH(QString, email);
        QFETCH(QString, route);
        signIn(email, QStringLiteral("Lueften#2026"));
        QVERIFY2(window->waitForPage(route, 15000), qPrintable(window->topPage()));
        // Ends this row's session, so the next row signs in from the entry page with nobody signed
        // in.
        signOut();
    }

    void registrationComparesThePasswords() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/RegisterPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/RegisterPage")));
        window->type(QStringLiteral("emailField"), QStringLiteral("neu@vel.example"));
        window->type(QStringLiteral("passwordField"), QStringLiteral("Lueften#2026"));
        window->type(QStringLiteral("confirmationField"), QStringLiteral("Lueften#2027"));
        window->click(QStringLiteral("registerButton"));
        QTRY_COMPARE(window->visibleTexts().count(QStringLiteral("Passwörter stimmen nicht überein.")), 2);
        window->saveScreenAtAllSizes(QStringLiteral("account_register_mismatch"));
    }

    void resetPasswordDialogAndPage() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/LoginPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/LoginPage")));
        window->click(QStringLiteral("resetPasswordLink"));
        QTRY_VERIFY(window->find(QStringLiteral("resetEmailField")));
        window->saveScreenAtAllSizes(QStringLiteral("account_reset_dialog"));
        window->type(QStringLiteral("resetEmailField"), QStringLiteral("demo@vel.example"));
        const qsizetype mailsBefore = sim.mails().size();
        // One Enter in the field: one code mailed, one page opened.
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QVERIFY(window->waitForPage(QStringLiteral("ForgetPasswordPage")));
        QTRY_VERIFY(window->find(QStringLiteral("codeField")));
        QTest::qWait(500); // a short wait: no second code or page may follow
        QCOMPARE(window->navigator().routes().count(QStringLiteral("ForgetPasswordPage")), 1);
        QCOMPARE(sim.mails().size(), mailsBefore + 1);
        // The page has no back arrow of its own.
        QVERIFY(!window->find(QStringLiteral("signInBackArrow")));
        window->type(QStringLiteral("codeField"), QStringLiteral("12a45"));
        window->click(QStringLiteral("resetButton"));
        // Letters cannot be typed: four digits are too few.
        QTRY_VERIFY(window->shows(QStringLiteral("Token muss 6 Ziffern haben")));
        window->saveScreenAtAllSizes(QStringLiteral("account_reset_page"));
    }

    // While the registration runs, the form and its back arrow give way to the loading
    // display: the arrow cannot leave the page around the back guard.
    void backArrowHidesWhileLoading() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/RegisterPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/RegisterPage")));
        QTRY_VERIFY(window->find(QStringLiteral("signInBackArrow")));
        window->state().core().setStatusIsLoading(QStringLiteral("Registierung läuft..."));
        QTRY_VERIFY(!window->find(QStringLiteral("signInBackArrow")));
        QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(28, 28));
        QTest::qWait(200); // a short wait: the click must not go back
        QCOMPARE(window->topPage(), QStringLiteral("/RegisterPage"));
        window->saveScreenAtAllSizes(QStringLiteral("account_register_loading"));
        window->state().core().setStatusIsReady();
        QTRY_VERIFY(window->find(QStringLiteral("signInBackArrow")));
        window->click(QStringLiteral("signInBackArrow"));
        QVERIFY(window->waitForPage(QStringLiteral("/LoginRegisterPage")));
    }

private:
    // Whether each mode's radio button (Standard, Experte) shows as chosen.
    QList<bool> shownModes() {
        QList<bool> shown;
        for (const char *name : {"mode0", "mode1"}) {
            QQuickItem *button = window->find(QString::fromLatin1(name));
            shown << (button && button->property("checked").toBool());
        }
        return shown;
    }

    // A plain private method and not a slot, so Qt Test does not run it as a test.
    void waitForRetry() {
        // "Nochmal probieren" closes the dialog and leaves the form as it was.
        QVERIFY(window->dialogs().topDialog());
        window->dialogs().topDialog()->press(0);
        QTRY_VERIFY(!window->dialogs().topDialog());
    }
};

// Generates the main() that creates the application and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestUiAccount)
#include "tst_ui_account.moc"

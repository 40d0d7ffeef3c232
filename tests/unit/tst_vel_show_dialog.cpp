/*
 * Drives the dialog layer through a real Navigator and checks three things after each step: the
 * route names on the stack, the model of the top dialog, and whether the returned QCoro task has
 * completed. A dialog is a route above a page, so a test opens one, presses buttons by index on
 * the manager or on a kept VelDialogModel, and then reads the stack again. Tasks are finished with
 * waitForTask, since operations may suspend on timers. Links go to a recording launcher, except in
 * the last test, which uses the desktop launcher with a registered scheme handler. The exit
 * action, the crash records and the URL handler outlive a single test, so the tests that touch
 * them set or reset them themselves.
 */
#include "exceptions/exceptions.h"
#include "navigation/desktop_url_launcher.h"
#include "navigation/vel_info_dialogs.h"
#include "navigation/vel_show_dialog.h"
#include "platform/crash_reporter.h"
#include "platform/task_guard.h"
#include "recording_url_launcher.h"
#include "wait_for_task.h"

#include <QCoroTimer>
#include <QDesktopServices>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A page stack with a page below the dialogs, as in the app.
struct Fixture {
    // Declared before dialogs because members are built in declaration order and dialogs is
    // initialised from it.
    Navigator navigator;
    VelShowDialog dialogs{navigator};
    RecordingUrlLauncher launcher;

    Fixture() {
        // This page is why expected route lists start with "/HomePage" and why one open dialog
        // gives a depth of 2.
        navigator.push(QStringLiteral("/HomePage"));
        dialogs.setUrlLauncher(&launcher);
    }
    QStringList routes() const { return navigator.routes(); }
    // The callback pops whatever is on top when it runs, not what was on top when it was made. It
    // captures this, so the fixture must outlive the dialog operation that holds it.
    std::function<void()> closeTop() {
        return [this] { navigator.pop(); };
    }
};

} // namespace

// Receives the addresses QDesktopServices hands to a registered scheme handler.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name "open" given at registration and passes it one
    // QUrl, so name and signature must stay as they are.
    void open(const QUrl &url) { opened << url; }
};

// Qt Test runs each private slot as a test, and a slot named like another plus "_data" supplies
// its rows. The inner tests therefore depend on these names, and each builds its own Fixture so
// that no stack carries over.
class TstVelShowDialog : public QObject {
    Q_OBJECT

private slots:
    // The "which" column selects the call made in buttons(); the remaining columns are what the
    // model must report. An enterButton of -1 means that Enter presses nothing.
    void buttons_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("keys");
        // The operation each button runs, in button order.
        QTest::addColumn<QStringList>("operations");
        // The button Enter presses: none where the answer deletes, resets or restarts.
        QTest::addColumn<int>("enterButton");

        QTest::newRow("ok") << "ok" << VelShowDialog::okDialogKind() << "Fehler" << QStringList{"Ok"}
                            << QStringList{"ok"} << QStringList{"onOk"} << 0;
        QTest::newRow("ok/cancel") << "okCancel" << VelShowDialog::okCancelDialogKind() << "Gerät löschen"
                                   << QStringList{"Abbrechen", "Ok"} << QStringList{"cancel", "ok"}
                                   << QStringList{"onCancel", "onOk"} << -1;
        // No title is passed for this kind, so the expected one comes from the dialog itself. The
        // empty keys mark captions that are fixed and not looked up.
        QTest::newRow("custom buttons")
            << "custom" << VelShowDialog::customButtonsDialogKind() << "Login fehlgeschlagen"
            << QStringList{"Nochmal probieren", "Registrieren"} << QStringList{"", ""}
            << QStringList{"onRetry", "onRegister"} << 0;
    }

    void buttons() {
        QFETCH(QString, which);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, operations);
        QFETCH(int, enterButton);

        Fixture f;
        QStringList ran;
        // Each recorder holds the name pointer by value, which is fine for string literals, and
        // writes to ran by reference, so ran must outlive the presses.
        auto record = [&ran](const char *name) { return [&ran, name] { ran << QString::fromUtf8(name); }; };
        const QString text = QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?");
        // Stays empty in the ok/cancel row, where nothing is assigned to it. An empty task counts
        // as ready, which the last check of this test relies on.
        QCoro::Task<> shown;
        if (which == QLatin1String("ok"))
            shown = f.dialogs.showCustomOkDialog(title, text, record("onOk"));
        else if (which == QLatin1String("okCancel"))
            f.dialogs.showCustomOkCancelDialog(title, text, record("onOk"), record("onCancel"));
        else
            shown = f.dialogs.showCustomCustomButtonsDialog(text, record("onRegister"), record("onRetry"));

        // The route carries the dialog's kind as its name, so the stack alone shows which dialog
        // was opened.
        QCOMPARE(f.routes(), (QStringList{"/HomePage", kind}));
        VelDialogModel *dialog = f.dialogs.topDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), title);
        QCOMPARE(dialog->text(), text);
        QCOMPARE(dialog->buttonCaptions(), captions);
        QStringList modelKeys;
        for (const QVariant &button : dialog->buttonList())
            modelKeys << button.value<VelDialogModel::Button>().key;
        QCOMPARE(modelKeys, keys);
        QCOMPARE(dialog->enterButton(), enterButton);

        // No button closes the dialog by itself; each runs its own operation.
        for (int i = 0; i < captions.size(); ++i)
            waitForTask(f.dialogs.pressButton(i));
        // Buttons were pressed from index 0 upwards, so this ties each index to its operation. In
        // the custom row onRegister is the first argument, yet button 0 must run onRetry and
        // button 1 onRegister.
        QCOMPARE(ran, operations);
        QCOMPARE(f.routes(), (QStringList{"/HomePage", kind}));

        // Neither a tap outside nor the back action closes it.
        QVERIFY(!f.navigator.dismissByBarrier());
        // maybePop is the polite back request that a route may refuse, unlike pop(), which other
        // tests use to close dialogs.
        QVERIFY(!f.navigator.maybePop());
        QCOMPARE(f.navigator.top()->name(), kind);
        // The ok and custom tasks must still be pending, because their dialogs are open even after
        // all buttons were pressed.
        QVERIFY(shown.isReady() == (which == QLatin1String("okCancel")));
    }

    void okDialogCompletesOnlyWhenClosed() {
        Fixture f;
        int okPresses = 0;
        QCoro::Task<> shown = f.dialogs.showCustomOkDialog(QStringLiteral("Update erforderlich"),
                                                           QStringLiteral("Die App muss aktualisiert werden"),
                                                           [&okPresses] { ++okPresses; });
        waitForTask(f.dialogs.pressButton(0));
        waitForTask(QCoro::sleepFor(20ms)); // a short wait: the dialog must stay after its button
        QCOMPARE(okPresses, 1);
        QVERIFY(!shown.isReady());
        QCOMPARE(f.routes(), (QStringList{"/HomePage", "showCustomOkDialog"}));

        // Taking the route off the stack, not the button, is what completes the task.
        f.navigator.pop();
        waitForTask(std::move(shown));
        QCOMPARE(f.routes(), QStringList{"/HomePage"});
    }

    void okCancelReturnsBeforeTheUserChose() {
        Fixture f;
        bool chosen = false;
        // Plain call, nothing to await: it returns while the dialog is still open.
        f.dialogs.showCustomOkCancelDialog(
            QStringLiteral("Filterstand zurücksetzen"),
            QStringLiteral("Möchten Sie den Filterstand wirklich zurücksetzen?"),
            [&chosen] { chosen = true; }, f.closeTop());
        QVERIFY(!chosen);
        QCOMPARE(f.routes(), (QStringList{"/HomePage", "showCustomOkCancelDialog"}));
        // The closing is done by the closeTop() callback passed as the cancel operation; as
        // buttons() shows, a cancel button with an operation does not close the dialog itself.
        waitForTask(f.dialogs.pressButton(0)); // Abbrechen closes it
        QVERIFY(!chosen);
        QCOMPARE(f.routes(), QStringList{"/HomePage"});
    }

    // A question's buttons close that question, not whatever dialog stands on top by
    // then; "Ok" runs its operation once the question is gone.
    void questionsCloseThemselves() {
        Fixture f;
        QStringList ran;
        // The operation records the stack at the moment it runs, which shows whether the question
        // had already gone by then.
        f.dialogs.askOkCancel(QStringLiteral("Gerät löschen"), QStringLiteral("Wirklich?"),
                              [&] { ran << f.routes().join(u' '); });
        // Kept so that the question can be answered after another dialog has covered it;
        // f.dialogs.pressButton would reach the top one instead.
        VelDialogModel *question = f.dialogs.topDialog();
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("Andere Frage"), QString(), nullptr, nullptr);
        VelDialogModel *other = f.dialogs.topDialog();
        waitForTask(question->pressButton(1)); // Ok
        // The single dialog entry belongs to the other dialog. Had the operation run before the
        // question closed, the question's own route would still be in the string.
        QCOMPARE(ran, QStringList{"/HomePage showCustomOkCancelDialog"});
        QCOMPARE(f.dialogs.topDialog(), other);

        // The stack is now page, other dialog, question, and the next call puts one more dialog on
        // top. The two presses that follow thus remove routes from the middle.
        f.dialogs.askOkCancel(QStringLiteral("Filterstand zurücksetzen"), QString(), [&] { ran << "ok"; });
        question = f.dialogs.topDialog();
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("Noch eine"), QString(), nullptr, nullptr);
        waitForTask(question->pressButton(0)); // Abbrechen
        // With a null cancel operation the button closes its own dialog, although that dialog is
        // not on top.
        waitForTask(other->pressButton(0));    // Abbrechen without an operation of its own
        // Still 1 from the first question: cancelling the second must not run its "ok" operation.
        QCOMPARE(ran.size(), 1);
        QCOMPARE(f.routes(), (QStringList{"/HomePage", "showCustomOkCancelDialog"}));
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Noch eine"));
    }

    void asynchronousOkIsAwaited() {
        Fixture f;
        bool finished = false;
        QCoro::Task<> shown = f.dialogs.showCustomOkDialog(
            QStringLiteral("Vorgang erfolgreich"), QStringLiteral("Konto wurde erfolgreich gelöscht."),
            [&f, &finished]() -> QCoro::Task<> {
                // Closing first and working afterwards separates two moments: the dialog leaves
                // the stack here, while the press goes on until the end of the coroutine.
                f.navigator.pop();
                co_await QCoro::sleepFor(30ms);
                f.navigator.pushAndRemoveAll(QStringLiteral("/LoginRegisterPage"));
                finished = true;
            });

        // The press runs the operation up to its first suspension before returning, so the pop has
        // already happened when the next check reads the stack.
        QCoro::Task<> press = f.dialogs.pressButton(0);
        // The dialog is closed at once, the press lasts as long as the operation.
        QCOMPARE(f.routes(), QStringList{"/HomePage"});
        QVERIFY(!press.isReady());
        waitForTask(std::move(press));
        QVERIFY(finished);
        waitForTask(std::move(shown));
        QCOMPARE(f.routes(), QStringList{"/LoginRegisterPage"});
    }

    // A double click, or Enter reaching the dialog twice, answers once: presses while the
    // first operation runs are dropped; once it has ended the dialog answers again.
    void onePressAtATime() {
        Fixture f;
        int sent = 0;
        f.dialogs.showCustomOkCancelDialog(
            QStringLiteral("Passwort zurücksetzen?"), QStringLiteral("Code senden?"),
            [&sent]() -> QCoro::Task<> {
                // Counted before the suspension, so a press that gets through shows up in sent at
                // once, without waiting for the timer.
                ++sent;
                co_await QCoro::sleepFor(30ms);
            },
            f.closeTop());
        VelDialogModel *dialog = f.dialogs.topDialog();
        QVERIFY(dialog);
        dialog->press(1);
        dialog->press(1);
        // A dropped press yields a task that is already complete, so a caller awaiting it is not
        // held up by the first operation.
        QCoro::Task<> third = dialog->pressButton(1);
        QVERIFY(third.isReady());
        QCOMPARE(sent, 1);
        // Twice the 30 ms the operation sleeps, so the next press finds the dialog free again and
        // sent goes from 1 to 2.
        waitForTask(QCoro::sleepFor(60ms)); // the first operation has ended
        waitForTask(dialog->pressButton(1));
        QCOMPARE(sent, 2);
    }

    void callerResumesAfterTheClosingOperation() {
        // Whoever awaits the dialog continues only after the button's operation has
        // finished its navigation, never in the middle of it.
        Fixture f;
        QStringList seenByCaller;
        // The captures live in this closure and not in the coroutine frame, so the lambda needs a
        // named variable that lasts until running has finished.
        auto caller = [&]() -> QCoro::Task<> {
            co_await f.dialogs.showCustomOkDialog(QStringLiteral("Registrierung abschließen"),
                                                  QStringLiteral("Öffnen Sie ihr Email-Postfach"), [&f] {
                                                      // The pop ends the dialog while the operation still
                                                      // has a navigation to do. A caller resumed right
                                                      // here would record "/HomePage" instead of the
                                                      // expected "/LoginPage".
                                                      f.navigator.pop();
                                                      f.navigator.pushAndRemoveAll(
                                                          QStringLiteral("/LoginPage"));
                                                  });
            seenByCaller = f.navigator.routes();
        };
        // Runs as far as the co_await, so the dialog is already open when the next line presses
        // its button.
        QCoro::Task<> running = caller();
        waitForTask(f.dialogs.pressButton(0));
        waitForTask(std::move(running));
        QCOMPARE(seenByCaller, QStringList{"/LoginPage"});
    }

    void dialogClosedByNavigationCompletes() {
        Fixture f;
        QCoro::Task<> shown =
            f.dialogs.showCustomCustomButtonsDialog(QStringLiteral("Passwort falsch"), {}, {});
        // Replacing the whole stack removes the dialog without a button press. Its task must still
        // complete, or a caller awaiting it would never continue.
        f.navigator.pushAndRemoveAll(QStringLiteral("/RegisterPage"));
        waitForTask(std::move(shown));
        QVERIFY(!f.dialogs.topDialog());
    }

    void captionsComeFromTheCatalogue() {
        Fixture f;
        // The lookup turns a button key into a caption: "cancel" becomes "CANCEL" where the
        // default was "Abbrechen". It is set before the dialog is shown.
        f.dialogs.setCaptionLookup([](const QString &key) { return key.toUpper(); });
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("t"), QStringLiteral("x"), {}, {});
        QCOMPARE(f.dialogs.topDialog()->buttonCaptions(), (QStringList{"CANCEL", "OK"}));
        // Fixed captions stay as they are.
        f.dialogs.showCustomCustomButtonsDialog(QStringLiteral("x"), {}, {});
        QCOMPARE(f.dialogs.topDialog()->buttonCaptions(), (QStringList{"Nochmal probieren", "Registrieren"}));
    }

    void pressingWithoutDialogIsAnError() {
        Fixture f;
        // The exception leaves the call itself and is not stored in a task, so it appears without
        // awaiting anything.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, f.dialogs.pressButton(0));
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("t"), QStringLiteral("x"), {}, {});
        // A button that does not exist does nothing.
        waitForTask(f.dialogs.pressButton(5));
        QCOMPARE(f.navigator.depth(), 2);
    }

    void tapFailureReachesTheTaskGuard() {
        Fixture f;
        int exitCode = 0;
        // The guard's exit action is replaced by one that notes the code, so the test process
        // keeps running. The previous action is kept and put back at the end.
        const GuardExitAction previous = setGuardExitAction([&exitCode](int code) { exitCode = code; });
        crashReporter().setLogFilePath({});
        // Earlier records would otherwise count towards the size checked below, which must be
        // exactly 1.
        crashReporter().clearRecords();

        f.dialogs.showCustomOkDialog(QStringLiteral("Fehler"), QStringLiteral("x"), []() -> QCoro::Task<> {
            // Suspending first means that press() has already returned when the exception is
            // thrown, so no caller is there to catch it.
            co_await QCoro::sleepFor(1ms);
            throw CustomException(QStringLiteral("kaputt"));
        });
        f.dialogs.topDialog()->press(0);
        // Polls while events are processed, since the failure arrives only after the timer has
        // fired.
        QTRY_COMPARE(exitCode, 1);
        QCOMPARE(crashReporter().records().size(), 1);
        QVERIFY(crashReporter().records().at(0).exception.contains(QStringLiteral("kaputt")));
        setGuardExitAction(previous);
    }

    // linkTexts holds the telephone number first and the mail address second, the order in which
    // informationDialogs() passes them on and in which the links must appear.
    void informationDialogs_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("linkTexts");

        QTest::newRow("unknown device")
            << "VelInfoUnknownDevice"
            << "Unbekanntes Gerät gefunden"
            << "Es wurde ein unbekanntes Gerät gefunden. Möglicherweise ist ein Softwareupdate notwendig, um "
               "dieses Geräte mit der App steuern zu können."
            << QStringList{};
        QTest::newRow("firmware update")
            << "VelFirmwareUpdateIsNecessary"
            << "Firmware Update notwendig"
            << "Damit das Gerät mit der App verknüpft werden kann, muss ein Firmwareupdate durchgeführt "
               "werden. "
               "Bitte wenden Sie sich an ihren Installateur oder an die Firma Kessling GmbH."
            << QStringList{"+49 5231 123", "service@example.com"};
    }

    void informationDialogs() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, linkTexts);

        Fixture f;
        // A second page below the dialog makes a surplus pop visible: it would leave "/HomePage"
        // alone at the end.
        f.navigator.push(QStringLiteral("/SelectFoundedDevicePage"));
        QCoro::Task<> shown =
            kind == VelInfoUnknownDevice::kind()
                ? VelInfoUnknownDevice::show(f.dialogs)
                : VelFirmwareUpdateIsNecessary::show(f.dialogs, linkTexts.value(0), linkTexts.value(1));
        VelDialogModel *dialog = f.dialogs.topDialog();
        QVERIFY(dialog);
        QCOMPARE(f.navigator.top()->name(), kind);
        QCOMPARE(dialog->title(), title);
        QCOMPARE(dialog->text(), text);
        QCOMPARE(dialog->buttonCaptions(), QStringList{"Ok"});
        QStringList shownLinks;
        // Links come as QVariants for the view, so each is unpacked to compare its visible text.
        for (const QVariant &link : dialog->linkList())
            shownLinks << link.value<VelDialogModel::Link>().text;
        QCOMPARE(shownLinks, linkTexts);
        QVERIFY(!f.navigator.maybePop());
        QVERIFY(!f.navigator.dismissByBarrier());

        // Its own OK closes it, and only it.
        waitForTask(f.dialogs.pressButton(0));
        waitForTask(std::move(shown));
        QCOMPARE(f.routes(), (QStringList{"/HomePage", "/SelectFoundedDevicePage"}));
    }

    void firmwareLinksOpen() {
        Fixture f;
        VelFirmwareUpdateIsNecessary::show(f.dialogs, QStringLiteral("+49 5231 123"),
                                           QStringLiteral("service@example.com"));
        VelDialogModel *dialog = f.dialogs.topDialog();
        // Link 0 is the telephone number and link 1 the mail address.
        dialog->activateLink(0);
        dialog->activateLink(1);
        QCOMPARE(f.launcher.launched.size(), 2);
        QCOMPARE(f.launcher.launched.at(0).scheme(), QStringLiteral("tel"));
        // The number must arrive unchanged in the path, with its plus sign and spaces.
        QCOMPARE(f.launcher.launched.at(0).path(), QStringLiteral("+49 5231 123"));
        QCOMPARE(f.launcher.launched.at(1).toString(), QStringLiteral("mailto:service@example.com"));
        QCOMPARE(f.navigator.top()->name(), VelFirmwareUpdateIsNecessary::kind());
    }

    // Two causes lead to the same message: nothing can open the address (canLaunch false), or a
    // program exists but starting it fails (canLaunch true, launch false).
    void firmwareLinkFailures_data() {
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("canLaunch");
        QTest::addColumn<QString>("message");

        QTest::newRow("no telephone program") << 0 << false << "Telefonapp konnte nicht geöffnet werden.";
        QTest::newRow("telephone program failed") << 0 << true << "Telefonapp konnte nicht geöffnet werden.";
        QTest::newRow("no mail program") << 1 << false << "Email App konnte nicht geöffnet werden.";
        QTest::newRow("mail program failed") << 1 << true << "Email App konnte nicht geöffnet werden.";
    }

    void firmwareLinkFailures() {
        QFETCH(int, link);
        QFETCH(bool, canLaunch);
        QFETCH(QString, message);

        Fixture f;
        f.launcher.canLaunchAnswer = canLaunch;
        f.launcher.launchAnswer = false;
        VelFirmwareUpdateIsNecessary::show(f.dialogs, QStringLiteral("0800 1234"),
                                           QStringLiteral("info@example.com"));
        VelDialogModel *firmware = f.dialogs.topDialog();

        try {
            // openLink reports failure by throwing to its caller, whereas activateLink, used
            // below, turns the same failure into an error dialog.
            firmware->openLink(link);
            QFAIL("the link should have failed");
        } catch (const CustomException &failure) {
            QCOMPARE(failure.message(), message);
        }

        // A tap on the link shows the failure over the dialog; its OK returns to it.
        firmware->activateLink(link);
        VelDialogModel *error = f.dialogs.topDialog();
        QVERIFY(error != firmware);
        QCOMPARE(error->title(), QStringLiteral("Fehler"));
        QCOMPARE(error->text(), message);
        waitForTask(f.dialogs.pressButton(0));
        QCOMPARE(f.dialogs.topDialog(), firmware);
        // The launcher must have recorded no address, also in the rows where canLaunch was true
        // and the launch itself failed.
        QVERIFY(f.launcher.launched.isEmpty());
    }

    void hostileContactValuesStayInThePath() {
        Fixture f;
        VelFirmwareUpdateIsNecessary::show(f.dialogs, QStringLiteral("123?x=1"),
                                           QStringLiteral("a@b.de?subject=Hallo&body=Text"));
        f.dialogs.topDialog()->activateLink(0);
        f.dialogs.topDialog()->activateLink(1);
        QCOMPARE(f.launcher.launched.size(), 2);
        for (const QUrl &url : std::as_const(f.launcher.launched))
            QVERIFY2(!url.hasQuery(), qPrintable(url.toString()));
        QCOMPARE(f.launcher.launched.at(1).path(), QStringLiteral("a@b.de?subject=Hallo&body=Text"));
    }

    void desktopLauncherUsesTheSystemHandler() {
        // A scheme handler registered with QDesktopServices takes the place of the
        // system's telephone program, so nothing outside the test is started.
        SchemeHandler handler;
        // The registration applies to the whole process and points to a local object, so it is
        // taken back at the end of the test.
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), &handler, "open");
        DesktopUrlLauncher launcher;
        const QUrl url = telephoneUrl(QStringLiteral("+49 5231 123"));
        QVERIFY(launcher.canLaunch(url));
        QVERIFY(launcher.launch(url));
        QCOMPARE(handler.opened, QList<QUrl>{url});
        // Text without a colon parses as a relative path with an empty scheme, which leaves no
        // handler to choose.
        QVERIFY(!launcher.canLaunch(QUrl(QStringLiteral("no-scheme"))));
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
    }
};

// Supplies main() with an application object, whose event handling the timers and tasks need. The
// moc include that follows is required because Q_OBJECT classes are defined in this source and not
// in a header.
QTEST_MAIN(TstVelShowDialog)
#include "tst_vel_show_dialog.moc"

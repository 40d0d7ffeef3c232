/*
 * Drives a Navigator without any window and checks which route names are left on its stack, listed
 * from bottom to top. Most cases are table rows: run() turns a short script into navigator calls,
 * and operations() compares the collected answers, then the final stack. The other tests cover
 * what a script cannot express: a guard that changes its mind, signal counts and order, a listener
 * that navigates from within a signal, and waiting for an entry's removal. Each test builds its
 * own Navigator, so no stack carries over. Entries are deleted later than they are removed, and
 * several tests rely on reading a removed entry before the event loop runs.
 */
#include "navigation/navigator.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs a script of navigator operations, one per ";"-separated step:
//   push NAME | dialog KIND | replace NAME | removeAll NAME | removeUntil NAME UNTIL
//   pop | popUntil NAME | maybePop | barrier | closeDialog
// and returns what each step answered where it answers something ("true"/"false").
QStringList run(Navigator &navigator, const QString &script) {
    // Steps without an answer add nothing, so this list is usually shorter than the script: "push
    // /HomePage; pop; maybePop" gives two entries, not three.
    QStringList answers;
    // Skipping empty parts allows a trailing ";". A part made only of blanks is still kept and
    // ends in the qFatal below.
    const QStringList steps = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        // simplified() drops the blank after each ";", which would otherwise make the first word
        // empty. split() returns at least one word here, so at(0) is valid.
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString &op = words.at(0);
        // value() gives an empty string for steps without an argument, such as "pop", where at(1)
        // would be out of range.
        const QString arg = words.value(1);
        if (op == QLatin1String("push"))
            navigator.push(arg);
        else if (op == QLatin1String("dialog"))
            navigator.pushDialog(arg, nullptr, {.barrierDismissible = false, .backAllowed = false});
        else if (op == QLatin1String("replace"))
            navigator.pushReplacement(arg);
        else if (op == QLatin1String("removeAll"))
            navigator.pushAndRemoveAll(arg);
        else if (op == QLatin1String("removeUntil"))
            navigator.pushAndRemoveUntil(arg, words.value(2));
        else if (op == QLatin1String("pop"))
            answers << QVariant(navigator.pop()).toString();
        else if (op == QLatin1String("popUntil"))
            navigator.popUntil(arg);
        else if (op == QLatin1String("maybePop"))
            answers << QVariant(navigator.maybePop()).toString();
        else if (op == QLatin1String("barrier"))
            answers << QVariant(navigator.dismissByBarrier()).toString();
        else if (op == QLatin1String("closeDialog"))
            answers << QVariant(navigator.closeTopDialog()).toString();
        else
            qFatal("unknown step %s", qPrintable(step));
    }
    return answers;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test but fills the
// table for the slot with the same name before it.
class TstNavigator : public QObject {
    Q_OBJECT

private slots:
    // Each row needs at least one expected route, because operations() calls last() on the list
    // and reads the name of the top entry.
    void operations_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("answers");

        QTest::newRow("push keeps order")
            << "push /VelWaitingPage; push /HomePage; push /CurrentValuesPage"
            << QStringList{"/VelWaitingPage", "/HomePage", "/CurrentValuesPage"} << QStringList{};
        // The same route may be on the stack twice: /VelWaitingPage is pushed first and last, and
        // both entries go.
        QTest::newRow("start page removes all others")
            << "push /VelWaitingPage; push /LoginRegisterPage; push /LoginPage; push /VelWaitingPage;"
               "removeAll /CurrentValuesPage"
            << QStringList{"/CurrentValuesPage"} << QStringList{};
        QTest::newRow("notification: home, unit, error page on top")
            << "push /VelWaitingPage; push /SettingsPage; removeAll /HomePage; push /CurrentValuesPage;"
               "push /DeviceErrorPage"
            << QStringList{"/HomePage", "/CurrentValuesPage", "/DeviceErrorPage"} << QStringList{};
        QTest::newRow("replacement swaps only the top")
            << "push /HomePage; push /FindDevicesLocalNetworkPage; replace /SelectFoundedDevicePage"
            << QStringList{"/HomePage", "/SelectFoundedDevicePage"} << QStringList{};
        // With nothing to replace, the new page is simply added, so the depth goes from 0 to 1.
        QTest::newRow("replacement on an empty stack")
            << "replace /VelWaitingPage" << QStringList{"/VelWaitingPage"} << QStringList{};
        QTest::newRow("pop twice") << "push /HomePage; push /CurrentValuesPage; push /SettingsPage; pop; pop"
                                   << QStringList{"/HomePage"} << QStringList{"true", "true"};
        // Both ways of popping refuse at depth 1, so neither can empty the stack.
        QTest::newRow("the last page cannot be popped")
            << "push /HomePage; pop; maybePop" << QStringList{"/HomePage"} << QStringList{"false", "false"};
        // The named route itself stays. The dialog above it was pushed with backAllowed false and
        // is removed all the same, so popUntil does not ask the entries for permission.
        QTest::newRow("pop until a route closes the pages above it")
            << "push /HomePage; push /MyProfilPage; push /ChangePasswordPage; dialog showCustomOkDialog;"
               "popUntil /MyProfilPage"
            << QStringList{"/HomePage", "/MyProfilPage"} << QStringList{};
        // The search runs down to the bottom entry and stops there: three entries become one, not
        // none.
        QTest::newRow("pop until an absent route keeps the bottom page")
            << "push /HomePage; push /CurrentValuesPage; push /SettingsPage; popUntil /MyProfilPage"
            << QStringList{"/HomePage"} << QStringList{};
        // The first name is the new page, the second the route to stop at. Two of four entries lie
        // above /CurrentValuesPage, so the result has 4 - 2 + 1 = 3.
        QTest::newRow("push and remove until a route")
            << "push /HomePage; push /CurrentValuesPage; push /TimeSwitchSettingPage;"
               "push /TimeSwitchCopySourcePage; removeUntil /TimeSwitchSettingCopyPage /CurrentValuesPage"
            << QStringList{"/HomePage", "/CurrentValuesPage", "/TimeSwitchSettingCopyPage"} << QStringList{};
        // Here even the bottom entry goes, unlike with popUntil, because the new page takes its
        // place and the stack does not end up empty.
        QTest::newRow("push and remove until an absent route removes all")
            << "push /HomePage; push /CurrentValuesPage; removeUntil /LoginRegisterPage /Nowhere"
            << QStringList{"/LoginRegisterPage"} << QStringList{};
        QTest::newRow("closing the top page closes the dialog")
            << "push /HomePage; push /SettingsPage; dialog showCustomOkCancelDialog; pop"
            << QStringList{"/HomePage", "/SettingsPage"} << QStringList{"true"};
        // The dialog step switches off both barrierDismissible and backAllowed, so each attempt
        // answers false and the dialog remains as third entry.
        QTest::newRow("dialog refuses back and a tap outside")
            << "push /HomePage; push /SettingsPage; dialog showCustomOkDialog; maybePop; barrier"
            << QStringList{"/HomePage", "/SettingsPage", "showCustomOkDialog"}
            << QStringList{"false", "false"};
        QTest::newRow("closing dialog and waiting page at once")
            << "push /LoginPage; push /VelWaitingPage; dialog showCustomCustomButtonsDialog; pop; pop"
            << QStringList{"/LoginPage"} << QStringList{"true", "true"};
        QTest::newRow("page without a route") << "push /InstructionPage; push WebViewPage; maybePop"
                                              << QStringList{"/InstructionPage"} << QStringList{"true"};
        // The second closeDialog finds a page on top and answers false, so closing twice does not
        // take /SettingsPage along.
        QTest::newRow("closing the top dialog leaves the page below")
            << "push /HomePage; push /SettingsPage; dialog showCustomOkCancelDialog; closeDialog; closeDialog"
            << QStringList{"/HomePage", "/SettingsPage"} << QStringList{"true", "false"};
        // Only the top entry is considered. The dialog at index 1 is not searched for beneath
        // /RegisterPage.
        QTest::newRow("closing the top dialog spares a page over a dialog")
            << "push /LoginPage; dialog showCustomOkDialog; push /RegisterPage; closeDialog"
            << QStringList{"/LoginPage", "showCustomOkDialog", "/RegisterPage"} << QStringList{"false"};
        QTest::newRow("a new page over an open dialog")
            << "push /LoginPage; dialog showCustomOkDialog; push /RegisterPage"
            << QStringList{"/LoginPage", "showCustomOkDialog", "/RegisterPage"} << QStringList{};
    }

    void operations() {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, answers);

        Navigator navigator;
        // The script must run before the other checks, which read the stack it leaves. A mismatch
        // in the answers ends the row here.
        QCOMPARE(run(navigator, script), answers);
        QCOMPARE(navigator.routes(), expected);
        QCOMPARE(navigator.depth(), expected.size());
        QCOMPARE(navigator.top()->name(), expected.last());
        // One entry means false and two or more mean true, in line with pop() refusing the last
        // page.
        QCOMPARE(navigator.canPop(), expected.size() > 1);
    }

    void backGuardFollowsLoading() {
        Navigator navigator;
        navigator.push(QStringLiteral("/HomePage"));
        NavEntry *settings = navigator.push(QStringLiteral("/SettingsPage"));
        bool loading = true;
        // The guard is asked again at each back attempt. It captures the variable by reference, so
        // the same entry refuses while loading is true and gives way once it is false.
        settings->setBackGuard([&loading] { return !loading; });

        QVERIFY(!navigator.maybePop());
        QCOMPARE(navigator.routes(), (QStringList{"/HomePage", "/SettingsPage"}));

        loading = false;
        QVERIFY(navigator.maybePop());
        QCOMPARE(navigator.routes(), QStringList{"/HomePage"});
    }

    void backAllowedPropertyAndProgrammaticPop() {
        Navigator navigator;
        navigator.push(QStringLiteral("/HomePage"));
        NavEntry *page = navigator.push(QStringLiteral("/MyProfilPage"));
        QSignalSpy changed(page, &NavEntry::backAllowedChanged);

        page->setBackAllowed(false);
        // An entry starts with back allowed, so setting it to false is a real change and is
        // signalled once.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!navigator.maybePop());

        // The app's own navigation is not a back action and ignores the guard.
        QVERIFY(navigator.pop());
        QCOMPARE(navigator.routes(), QStringList{"/HomePage"});
    }

    void dismissableDialog() {
        // Dialogs other than the message dialogs may allow a tap outside and back.
        Navigator navigator;
        navigator.push(QStringLiteral("/SettingsPage"));
        // Empty options keep the defaults, which permit both ways of closing. The dialog is pushed
        // a second time because the barrier has already closed the first one.
        navigator.pushDialog(QStringLiteral("Picker"), nullptr, {});
        QVERIFY(navigator.dismissByBarrier());
        navigator.pushDialog(QStringLiteral("Picker"), nullptr, {});
        QVERIFY(navigator.maybePop());
        QCOMPARE(navigator.routes(), QStringList{"/SettingsPage"});
        // A page is never closed by a tap outside.
        navigator.push(QStringLiteral("/HomePage"));
        // Two pages are on the stack now, so the refusal comes from the top entry being a page and
        // not from the rule about the last entry.
        QVERIFY(!navigator.dismissByBarrier());
    }

    void oneNotificationPerOperation() {
        Navigator navigator;
        navigator.push(QStringLiteral("/VelWaitingPage"));
        navigator.push(QStringLiteral("/LoginRegisterPage"));
        navigator.push(QStringLiteral("/LoginPage"));

        // The spies are created after the three pushes, so they count only what follows.
        QSignalSpy changed(&navigator, &Navigator::stackChanged);
        QSignalSpy pushed(&navigator, &Navigator::entryPushed);
        QStringList removedNames;
        QList<QStringList> stacksSeenOnRemoval;
        connect(&navigator, &Navigator::entryRemoved, this, [&](NavEntry *entry) {
            removedNames << entry->name();
            // The entry object still exists when entryRemoved arrives, so its name can be read,
            // but it already reports that it has left the stack.
            QVERIFY(!entry->isOnStack());
            stacksSeenOnRemoval << navigator.routes();
        });

        NavEntry *home = navigator.pushAndRemoveAll(QStringLiteral("/HomePage"));
        // Three removals and one push together count as a single change.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).value<NavEntry *>(), home);
        // Top first, like closing them one by one; listeners already see the final stack.
        QCOMPARE(removedNames, (QStringList{"/LoginPage", "/LoginRegisterPage", "/VelWaitingPage"}));
        for (const QStringList &seen : std::as_const(stacksSeenOnRemoval))
            QCOMPARE(seen, QStringList{"/HomePage"});

        // Operations that change nothing say nothing.
        navigator.popUntil(QStringLiteral("/HomePage"));
        // The popUntil above already finds its route on top, and this pop() meets the last page.
        // Neither raises the count of 1 from before.
        QVERIFY(!navigator.pop());
        QCOMPARE(changed.count(), 1);
    }

    void listenerMayNavigateAgain() {
        Navigator navigator;
        navigator.push(QStringLiteral("/VelWaitingPage"));
        bool redirected = false;
        connect(&navigator, &Navigator::stackChanged, this, [&] {
            if (!redirected && navigator.top()->name() == QLatin1String("/LoginRegisterPage")) {
                // Set before the nested push, so that a stackChanged raised by that push cannot
                // start a second redirect.
                redirected = true;
                navigator.push(QStringLiteral("/LoginPage"));
            }
        });
        navigator.pushAndRemoveAll(QStringLiteral("/LoginRegisterPage"));
        // The page pushed by the listener ends up above the one whose push triggered it; the outer
        // operation does not undo it.
        QCOMPARE(navigator.routes(), (QStringList{"/LoginRegisterPage", "/LoginPage"}));
    }

    void whenRemovedGivesResultAfterTheOperation() {
        Navigator navigator;
        navigator.push(QStringLiteral("/SettingsPage"));
        NavEntry *picker = navigator.pushDialog(QStringLiteral("Picker"), nullptr, {});
        // A QPointer becomes null when its object is destroyed, so the deletion can be checked
        // without touching picker, which dangles by then.
        QPointer<NavEntry> guard(picker);

        QCoro::Task<QVariant> removal = picker->whenRemoved();
        QVERIFY(!removal.isReady());
        QVERIFY(navigator.pop(42));
        // Not resumed inside pop(): the code that closed the dialog finishes first.
        QVERIFY(!removal.isReady());
        // waitFor() runs an event loop until the task is done, which gives the postponed
        // completion its chance. The 42 is the value handed to pop().
        QCOMPARE(QCoro::waitFor(removal), QVariant(42));

        // The entry is gone once the event loop has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    void whenRemovedCompletesForBulkRemovalAndAfterTheFact() {
        Navigator navigator;
        NavEntry *waiting = navigator.push(QStringLiteral("/VelWaitingPage"));
        NavEntry *dialog = navigator.pushDialog(QStringLiteral("showCustomOkDialog"), nullptr, {});
        QCoro::Task<QVariant> dialogRemoval = dialog->whenRemoved();
        QCoro::Task<QVariant> pageRemoval = waiting->whenRemoved();

        navigator.pushAndRemoveAll(QStringLiteral("/HomePage"));
        // A bulk removal carries no result, so both waiters finish with an invalid QVariant
        // instead of waiting forever.
        QCOMPARE(QCoro::waitFor(dialogRemoval), QVariant());
        QCOMPARE(QCoro::waitFor(pageRemoval), QVariant());

        // A wait that starts after the removal completes at once.
        NavEntry *current = navigator.push(QStringLiteral("/CurrentValuesPage"));
        navigator.pop(QStringLiteral("done"));
        // Using current after its removal works because no event loop has run since pop(), so its
        // deferred deletion is still pending. The result stays stored in the entry until then.
        QCoro::Task<QVariant> late = current->whenRemoved();
        QVERIFY(late.isReady());
        QCOMPARE(QCoro::waitFor(late), QVariant(QStringLiteral("done")));
    }

    void removeSpecificEntry() {
        Navigator navigator;
        navigator.push(QStringLiteral("/FindDevicesLocalNetworkPage"));
        NavEntry *info = navigator.pushDialog(QStringLiteral("VelInfoUnknownDevice"), nullptr, {});
        navigator.push(QStringLiteral("/HelpPagePairingDevice"));

        // The dialog sits in the middle, at index 1 of three. Taking it out moves the page above
        // it from index 2 to index 1.
        QVERIFY(navigator.remove(info));
        QCOMPARE(navigator.routes(), (QStringList{"/FindDevicesLocalNetworkPage", "/HelpPagePairingDevice"}));
        // A second removal of the same entry is refused and leaves the stack as it is.
        QVERIFY(!navigator.remove(info));
        QCOMPARE(navigator.indexOf(navigator.top()), 1);
    }

    void destroyingTheNavigatorReleasesWaiters() {
        auto navigator = std::make_unique<Navigator>();
        navigator->push(QStringLiteral("/HomePage"));
        NavEntry *dialog = navigator->pushDialog(QStringLiteral("showCustomOkDialog"), nullptr, {});
        QCoro::Task<QVariant> removal = dialog->whenRemoved();
        // The dialog is still on the stack when the navigator goes. The waiter has to be completed
        // by the destruction, or waitFor() below would not return.
        navigator.reset();
        QCOMPARE(QCoro::waitFor(removal), QVariant());
    }

    void propertiesForTheViewLayer() {
        Navigator navigator;
        navigator.push(QStringLiteral("/HomePage"), QVariant(7));
        // Properties are looked up by name at run time, as a view does, so a renamed property
        // still compiles and shows up only here.
        QCOMPARE(navigator.property("routes").toStringList(), QStringList{"/HomePage"});
        auto *top = navigator.property("top").value<NavEntry *>();
        // value() yields a null pointer when the property is missing or holds another type, so
        // this check must precede the uses below.
        QVERIFY(top);
        QCOMPARE(top->property("argument"), QVariant(7));
        QCOMPARE(navigator.property("entries").value<QList<QObject *>>().size(), 1);
        // setProperty() returns true only for a declared, writable property; an unknown name would
        // become a dynamic property and return false.
        QVERIFY(top->setProperty("backAllowed", false));
        QVERIFY(!top->allowsBack());
    }
};

// Creates a QCoreApplication without a GUI: enough for the event loop that waitFor() and deferred
// deletion need, with no display required.
QTEST_GUILESS_MAIN(TstNavigator)
#include "tst_navigator.moc"

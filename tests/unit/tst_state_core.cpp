// The pure pieces under the state object: which dialog a failure gets, and waiting for
// work started side by side.

#include "change_notifier/failure_dialogs.h"
#include "exceptions/exceptions.h"
#include "platform/await_all.h"
#include "platform/delay.h"
#include "wait_for_task.h"

#include <QTest>

#include <stdexcept>

namespace {

using Make = std::function<std::exception_ptr()>;

// Returns a factory rather than an exception, so a row can be stored and copied as test data and
// the exception is built when the test asks for it. The arguments are captured by copy; with none,
// E is default-constructed, as in failure<EmailNotConfirmedException>().
template <typename E, typename... A> Make failure(A... args) {
    return [=] { return std::make_exception_ptr(E(args...)); };
}

// A task that takes ms milliseconds and then yields value or throws. The count goes up before the
// throw, so failing tasks are counted too. The coroutine keeps only the pointer, so the counter
// must outlive the task.
QCoro::Task<int> after(int ms, int value, bool fail = false, int *finished = nullptr) {
    co_await delay(std::chrono::milliseconds(ms));
    if (finished)
        ++*finished;
    // The delay in the message tells which of several failing tasks was rethrown.
    if (fail)
        throw CustomException(QStringLiteral("nach %1 ms").arg(ms));
    co_return value;
}

} // namespace

// The dialog table needs no event loop, while awaitAllWaitsForEveryTask runs real timers and
// blocks in waitForTask until the tasks have ended.
class TestStateCore : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a failure, the generalWrapper flag passed to describeFailure, and the four
    // properties expected of the dialog. The flag matters: the same exception can lead to
    // different dialogs with true and false.
    void failureDialogs_data() {
        QTest::addColumn<Make>("make");
        QTest::addColumn<bool>("generalWrapper");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refreshKind"); // -1: none
        QTest::addColumn<bool>("unexpected");
        const QString offline =
            QStringLiteral("Zum Gerät konnte keine Verbindung aufgebaut werden, da dieses nicht online ist.");
        const QString noInternet =
            QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.");
        const QString unknown =
            QStringLiteral("Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen.");
        // The kinds are stored as int so that -1 can stand for an empty refreshKind in the same
        // column.
        const int exceptionKind = int(LastPushedWidget::exception);
        const int httpKind = int(LastPushedWidget::httpstatusexception);
        const int socketKind = int(LastPushedWidget::socketexception);
        const int noInternetKind = int(LastPushedWidget::socketexceptionnointernet);
        // The values must be streamed in the order of the addColumn calls above, since QTest
        // matches them by position.
        const auto row = [](const char *name, Make make, bool general, const QString &title,
                            const QString &text, int kind, bool unexpected) {
            QTest::newRow(name) << make << general << title << text << kind << unexpected;
        };
        row("custom", failure<CustomException>(QStringLiteral("Text")), true, "Fehler", "Text", -1, false);
        row("server", failure<ServerException>(QStringLiteral("S")), true, "Server Fehler", "S", -1, false);
        // The same exception as in the row above, but without the general wrapper it gets no
        // dialog of its own: its message "S" is dropped for the unknown-error text and it counts
        // as unexpected.
        row("server in a refresh", failure<ServerException>(QStringLiteral("S")), false, "Unbekannter Fehler",
            unknown, exceptionKind, true);
        // The message is appended to a fixed sentence, line break included.
        row("http status", failure<HttpStatusException>(QStringLiteral("Http Status Code: 500\n/a")), true,
            "Fehler", "Anfrage war nicht erfolgreich. Http Status Code: 500\n/a", httpKind, false);
        // "Connection refused" depends on the flag: the device is reported offline for a user
        // action, but in a refresh the missing internet connection is blamed. "Connection reset by
        // peer" stays with the offline dialog in a refresh.
        row("refused, user action", failure<SocketException>(QStringLiteral("Connection refused")), true,
            "Gerät nicht online", offline, socketKind, false);
        row("refused, refresh", failure<SocketException>(QStringLiteral("Connection refused")), false,
            "Keine Internetverbindung", noInternet, noInternetKind, false);
        row("reset, refresh", failure<SocketException>(QStringLiteral("Connection reset by peer")), false,
            "Gerät nicht online", offline, socketKind, false);
        row("host not found", failure<SocketException>(QStringLiteral("Host not found")), true,
            "Keine Internetverbindung", noInternet, noInternetKind, false);
        // The push failure is recognised by its message: "apns-token-not-set" gets the permission
        // text, while the other text tried below ends in the general push dialog. Neither carries
        // a refresh kind or counts as unexpected.
        row("push: no permission", failure<PushServiceException>(QStringLiteral("apns-token-not-set")), true,
            "Push-Benachrichtigungen deaktiviert",
            "Der App ist derzeit nicht erlaubt, Push-Benachrichtigungen zu senden. Die Berechtigung muss in "
            "den "
            "Systemeinstellungen explizit erteilt werden.",
            -1, false);
        row("push: other", failure<PushServiceException>(QStringLiteral("x")), true,
            "Unbekannter Firebase-Fehler", unknown, -1, false);
        // The text "boom" must not show up in the dialog; an exception from outside the app's own
        // types gets the general wording.
        row("not ours", failure<std::runtime_error>("boom"), true, "Unbekannter Fehler", unknown,
            exceptionKind, true);
        // Derives from VelException, as oneBaseClass shows, yet is treated like a foreign
        // exception here.
        row("email not confirmed", failure<EmailNotConfirmedException>(), true, "Unbekannter Fehler", unknown,
            exceptionKind, true);
    }
    void failureDialogs() {
        QFETCH(Make, make);
        QFETCH(bool, generalWrapper);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, refreshKind);
        QFETCH(bool, unexpected);
        const FailureDialog dialog = describeFailure(make(), generalWrapper);
        QCOMPARE(dialog.title, title);
        QCOMPARE(dialog.text, text);
        // Flattens the optional for the comparison. This holds as long as no LastPushedWidget
        // value is itself -1.
        QCOMPARE(dialog.refreshKind ? int(*dialog.refreshKind) : -1, refreshKind);
        QCOMPARE(dialog.unexpected, unexpected);
    }

    // Any of our failures is caught in one clause and keeps its message and text form.
    void oneBaseClass() {
        // Rethrows through the base class clause. An exception not derived from VelException would
        // leave the lambda and fail the test.
        const auto caught = [](const Make &make) -> QString {
            try {
                std::rethrow_exception(make());
            } catch (const VelException &e) {
                return e.toString();
            }
        };
        QCOMPARE(caught(failure<ServerException>(QStringLiteral("S"))), QStringLiteral("S"));
        // The text passed in is ignored: "anders" must not come back, only the fixed one.
        QCOMPARE(caught(failure<EmailNotConfirmedException>(QStringLiteral("anders"))),
                 EmailNotConfirmedException::fixedText());
        QCOMPARE(caught(failure<SocketException>(QStringLiteral("Connection refused"),
                                                 QStringLiteral("1.2.3.4"), 80)),
                 QStringLiteral("SocketException: Connection refused, address = 1.2.3.4, port = 80"));
    }

    // All tasks end before the first failure (in time, not in list order) is rethrown.
    void awaitAllWaitsForEveryTask() {
        // The tasks overlap: the second fails at about 20 ms, the first at 120 ms, and the third
        // ends normally at 200 ms. The expected message is therefore "nach 20 ms", although the
        // 120 ms task comes first in the list, and the count reaches 3 only if the wait goes on
        // after both failures.
        int finished = 0;
        std::vector<QCoro::Task<int>> tasks;
        tasks.push_back(after(120, 1, true, &finished));
        tasks.push_back(after(20, 2, true, &finished));
        tasks.push_back(after(200, 3, false, &finished));
        try {
            waitForTask(vel::awaitAll(std::move(tasks)));
            QFAIL("no failure");
        } catch (const CustomException &e) {
            QCOMPARE(e.message(), QStringLiteral("nach 20 ms"));
        }
        QCOMPARE(finished, 3); // the slowest one was waited for

        // Results come back in list order, not in order of completion: 8 is ready after 10 ms and
        // 7 after 60 ms, yet the vector is {7, 8}.
        std::vector<QCoro::Task<int>> fine;
        fine.push_back(after(60, 7));
        fine.push_back(after(10, 8));
        QCOMPARE(waitForTask(vel::awaitAll(std::move(fine))), (std::vector<int>{7, 8}));
        // An empty list must complete at once with an empty result, as there is no last task whose
        // end could trigger it.
        QCOMPARE(waitForTask(vel::awaitAll(std::vector<QCoro::Task<int>>{})), std::vector<int>{});
    }
};

// The guiless main still creates a QCoreApplication, whose event loop the timed tasks depend on.
QTEST_GUILESS_MAIN(TestStateCore)
#include "tst_state_core.moc"

// What the device endpoints' replies mean, read without a network.

#include "controller/device_replies.h"
#include "reply_outcome.h"

#include <QTest>

namespace {

// The part before the colon is the kind of failure as outcomeOf reports it; the rest is the
// message. Other rows expect http: with status and path, or the bare words ok, not json and
// malformed.
const QString unreadableList = QStringLiteral(
    "custom: Die Geräteliste des Servers konnte nicht gelesen werden. Bitte versuchen Sie es später erneut.");

} // namespace

// Feeds made-up replies to the interpret functions. replyOf builds a reply from status, body and
// an optional path, and outcomeOf runs a lambda and returns its success or failure as text, so a
// row can state either one as a plain string.
class TestDeviceReplies : public QObject {
    Q_OBJECT

private slots:
    void statusDevices_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QList<qint64>>("guids");
        using G = QList<qint64>;
        QTest::newRow("ok") << 200
                            << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":["11","12"]}})")
                            << "ok"
                            << "Ok" << G{11, 12};
        QTest::newRow("ok, empty list")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":[]}})") << "ok"
            << "Ok" << G{};
        // A refusal still counts as a readable reply: the outcome is ok and the caller has to look
        // at resultText. The device list is required only next to the text Ok, so its absence is
        // fine here and in the Busy row but fails in the "no data" row.
        QTest::newRow("access failed") << 200 << QByteArray(R"({"resultText":"UserAccessFailed"})") << "ok"
                                       << "UserAccessFailed" << G{};
        QTest::newRow("other text, no data") << 200 << QByteArray(R"({"resultText":"Busy"})") << "ok"
                                             << "Busy" << G{};
        // A resultText of the wrong type is treated like a missing one and gives an empty text,
        // not a failure.
        QTest::newRow("resultText a number") << 200 << QByteArray(R"({"resultText":1})") << "ok"
                                             << "" << G{};
        QTest::newRow("JSON array") << 200 << QByteArray("[]") << "ok"
                                    << "" << G{};
        // The guids have to be decimal numbers written as JSON strings: "11" becomes 11, while a
        // bare 11 or "1x" makes the whole list unreadable.
        QTest::newRow("guid numbers")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":[11]}})") << unreadableList
            << "" << G{};
        QTest::newRow("guid not decimal")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":["1x"]}})") << unreadableList
            << "" << G{};
        QTest::newRow("no data") << 200 << QByteArray(R"({"resultText":"Ok"})") << unreadableList << ""
                                 << G{};
        QTest::newRow("list not an array")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":"11"}})") << unreadableList
            << "" << G{};
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "not json"
                                  << "" << G{};
        // /x is the path replyOf uses when none is given.
        QTest::newRow("status 401") << 401 << QByteArray() << "http: Http Status Code: 401\n/x"
                                    << "" << G{};
    }
    void statusDevices() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, resultText);
        QFETCH(QList<qint64>, guids);
        // The assignment happens inside the lambda, so a failure leaves this default object
        // untouched. That is why the failing rows expect an empty text and no guids.
        StatusDevicesReply reply;
        QCOMPARE(outcomeOf([&] { reply = interpretStatusDevicesReply(replyOf(status, body)); }), outcome);
        QCOMPARE(reply.resultText, resultText);
        QCOMPARE(reply.deviceGuids, guids);
    }

    void snapshot_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("object") << 200 << QByteArray(R"({"guid":11})") << "ok";
        // An empty body gets its own message for the user instead of counting as broken JSON.
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << "custom: Daten konnten nicht geladen werden. Bitte melden Sie sich "
                                       "erneut an und versuchen Sie es "
                                       "nochmal.";
        QTest::newRow("not JSON") << 200 << QByteArray("{guid") << "not json";
        // The status is judged before the body: the same JSON that passes with 200 fails here.
        QTest::newRow("404") << 404 << QByteArray(R"({"guid":11})") << "http: Http Status Code: 404\n/x";
    }
    void snapshot() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QCOMPARE(outcomeOf([&] { interpretSnapshotReply(replyOf(status, body)); }), outcome);
    }

    void timeProgram_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The empty list is free to mean "no program" because a program without switch points
        // still has seven days and reads as seven zeros.
        QTest::addColumn<QList<int>>("pointsPerDay"); // empty: no program
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("unreachable");
        const QString unreadable = QStringLiteral(
            "Das Zeitprogramm konnte nicht gelesen werden. Http Status Code: 200\n/TimeProgram/11/1");
        // Day 0 has the points 0, 1 and 3. Reading stops at the missing 2, so two points count and
        // point 3 is dropped. Days 1 to 5 are absent and day 6 is empty, which both give 0.
        QTest::newRow("days stop at a gap")
            << 200
            << QByteArray(
                   R"({"0":{"0":{"start":360,"value":2,"active":true},"1":{"start":480,"value":1,"active":true},)"
                   R"("3":{"start":600,"value":3,"active":true}},"6":{}})")
            << QList<int>{2, 0, 0, 0, 0, 0, 0} << QString() << false;
        QTest::newRow("empty program") << 200 << QByteArray("{}") << QList<int>{}
                                       << "Leeres Zeitprogramm wurde zurückgegeben. Http Status Code: 200\n"
                                          "/TimeProgram/11/1"
                                       << false;
        // As JSON this equals "{}", so the difference must come from the raw body: exactly "{}" is
        // reported as an empty program, while a blank inside makes it a valid one.
        QTest::newRow("empty with a blank is a program")
            << 200 << QByteArray("{ }") << QList<int>{0, 0, 0, 0, 0, 0, 0} << QString() << false;
        QTest::newRow("not JSON") << 200 << QByteArray("{\"0\":") << QList<int>{} << unreadable << false;
        QTest::newRow("array") << 200 << QByteArray("[]") << QList<int>{} << unreadable << false;
        // One malformed day rejects the whole program; no partly read days are returned.
        QTest::newRow("day not an object")
            << 200 << QByteArray(R"({"2":5})") << QList<int>{} << unreadable << false;
        QTest::newRow("start a text")
            << 200 << QByteArray(R"({"2":{"0":{"start":"6","value":1,"active":true}}})") << QList<int>{}
            << unreadable << false;
        // Status 502 sets the extra flag, so a caller can tell an unreachable unit from other
        // errors.
        QTest::newRow("unit not reachable")
            << 502 << QByteArray() << QList<int>{} << "Http Status Code: 502\n/TimeProgram/11/1" << true;
    }
    void timeProgram() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, pointsPerDay);
        QFETCH(QString, error);
        QFETCH(bool, unreachable);
        const TimeProgramReply reply =
            interpretTimeProgramReply(replyOf(status, body, QStringLiteral("/TimeProgram/11/1")));
        QCOMPARE(reply.errorText, error);
        QCOMPARE(reply.unitUnreachable, unreachable);
        QCOMPARE(reply.days.has_value(), !pointsPerDay.isEmpty());
        if (!reply.days)
            return;
        QList<int> counts;
        for (int day = 0; day < reply.days->size(); ++day) {
            // A day's index must equal its position, also for days that the reply left out.
            QCOMPARE(reply.days->at(day).index, day);
            counts << int(reply.days->at(day).switchPoints.size());
        }
        QCOMPARE(counts, pointsPerDay);
    }

    void command_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("commandStatus"); // -1: absent
        QTest::addColumn<QString>("token");
        QTest::newRow("full") << 200
                              << QByteArray(
                                     R"({"status":1,"statusMessage":null,"timeStamp":"2026-12-15T10:00:00",)"
                                     R"("token":"abc"})")
                              << "ok" << 1 << "abc";
        QTest::newRow("applied at once")
            << 200 << QByteArray(R"({"status":0,"token":"t"})") << "ok" << 0 << "t";
        QTest::newRow("no members") << 200 << QByteArray("{}") << "ok" << -1 << "";
        QTest::newRow("status a text")
            << 200 << QByteArray(R"({"status":"1","token":"t"})") << "malformed" << -1 << "";
        QTest::newRow("timeStamp a number")
            << 200 << QByteArray(R"({"status":1,"timeStamp":5,"token":"t"})") << "malformed" << -1 << "";
        // 1.0 equals 1 in value but is refused: status must be written as an integer.
        QTest::newRow("status real") << 200 << QByteArray(R"({"status":1.0,"token":"t"})") << "malformed"
                                     << -1 << "";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << "malformed" << -1 << "";
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << "not json" << -1 << "";
        QTest::newRow("500") << 500 << QByteArray("{}") << "http: Http Status Code: 500\n/x" << -1 << "";
    }
    void command() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(int, commandStatus);
        QFETCH(QString, token);
        OpenCommand command;
        // The second argument comes back in command.value; the reply has no part in it.
        QCOMPARE(
            outcomeOf([&] { command = interpretCommandReply(replyOf(status, body), QStringLiteral("Bad")); }),
            outcome);
        // After a failure there is no command to look at, so the -1 and the empty token in those
        // rows are mere fillers.
        if (outcome != QLatin1String("ok"))
            return;
        QCOMPARE(command.status.value_or(-1), commandStatus);
        QCOMPARE(command.token.value_or(QString()), token);
        QCOMPARE(command.value, QStringLiteral("Bad"));
    }

    // A poll takes status and message; absent members clear them, a broken reply changes nothing.
    void commandStatus() {
        OpenCommand command;
        command.status = 1;
        command.statusMessage = QStringLiteral("alt");
        command.token = QStringLiteral("t");
        interpretCommandStatusReply(command,
                                    replyOf(200, R"({"status":4,"statusMessage":"not authorized!"})"));
        QCOMPARE(command.status, 4);
        QCOMPARE(command.statusMessage, QStringLiteral("not authorized!"));
        QCOMPARE(command.token, QStringLiteral("t"));

        QCOMPARE(outcomeOf([&] { interpretCommandStatusReply(command, replyOf(200, R"({"status":"2"})")); }),
                 QStringLiteral("malformed"));
        // The earlier 4 survives, so the reply has to be checked before the command is changed.
        QCOMPARE(command.status, 4);

        // An empty object is a valid reply, unlike the malformed one above, and so it does clear
        // both members.
        interpretCommandStatusReply(command, replyOf(200, "{}"));
        QVERIFY(!command.status && !command.statusMessage);

        QCOMPARE(outcomeOf([&] {
                     interpretCommandStatusReply(command, replyOf(404, "{}", "/api/Command/Status/t"));
                 }),
                 QStringLiteral("http: Http Status Code: 404\n/api/Command/Status/t"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceReplies)
#include "tst_device_replies.moc"

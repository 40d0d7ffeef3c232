// What the replies of pairing mean (the units' LAN interface and the cloud's pairing
// endpoints), and the notification data given on the command line; read without a network.

#include "controller/pairing_replies.h"
#include "platform/push_client.h"
#include "reply_outcome.h"

#include <QTest>

namespace {

// "ok " and the call's text, or the failure it ends with.
template <typename F> QString resultOf(F call) {
    // Filled from inside the lambda, so it stays empty when the call fails and the failure text is
    // returned instead. A result of "30304" reads "ok 30304"; an empty result reads "ok " with its
    // trailing blank, which the tables spell out.
    QString result;
    const QString outcome = outcomeOf([&] { result = call(); });
    return outcome == QLatin1String("ok") ? QStringLiteral("ok ") + result : outcome;
}

// Given to the LAN replies as their path; the row with status 500 expects to find it again in the
// failure text.
const QString lanPath = QStringLiteral("192.168.1.20/api/parameter/55005/0");
// These texts are compared character by character, including the prefix that tells the kind of
// failure. A changed message in the app has to be changed here too.
const QString unreadable = QStringLiteral(
    "custom: Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.");
const QString noUsers = QStringLiteral("custom: Gekoppelte Benutzer konnten nicht geladen werden.");
// This text and the next are shared by the tables for pairing and unpairing, so both calls must
// word these refusals alike.
const QString userAccess =
    QStringLiteral("custom: Benutzer ist nicht registriert oder der Benutzer hat keinen Zugang zum Gerät.");
const QString signInAgain =
    QStringLiteral("custom: Bitte melden Sie sich erneut an und versuchen Sie es nochmal.");

// Puts a list on one line so that it compares as text. A selected user gets a star; no row expects
// one, so users read from a reply must start unselected.
QString usersText(const QList<PairedUser> &users) {
    QStringList parts;
    for (const PairedUser &user : users)
        parts << QString::number(user.index) + QLatin1Char('=') + user.name + (user.isSelected ? "*" : "");
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPairingReplies : public QObject {
    Q_OBJECT

private slots:
    void lanCommandReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // The outcome ends after the blank because a successful command has no result of its own.
        QTest::newRow("SUCCESS") << 200 << QByteArray(R"({"message":"SUCCESS"})") << "ok ";
        QTest::newRow("another message")
            << 200 << QByteArray(R"({"message":"PARA_ACCESS_RES_ValueOutOfRange"})") << "custom: failed";
        // The comparison is case-sensitive: only the exact word SUCCESS counts.
        QTest::newRow("lower case") << 200 << QByteArray(R"({"message":"success"})") << "custom: failed";
        QTest::newRow("no JSON") << 200 << QByteArray("OK") << "custom: failed";
        QTest::newRow("message of another kind") << 200 << QByteArray(R"({"message":1})") << "custom: failed";
        // The status is judged before the body: the message says SUCCESS, yet the 500 decides.
        QTest::newRow("server error names the unit")
            << 500 << QByteArray(R"({"message":"SUCCESS"})")
            << "http: Http Status Code: 500\n192.168.1.20/api/parameter/55005/0";
    }

    void lanCommandReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The interpreting function returns nothing, so the lambda supplies an empty string for
        // success. "failed" is the caller's own message, used whenever the body does not confirm
        // the command.
        QTEST(resultOf([&] {
                  interpretLanCommandReply(replyOf(status, body, lanPath), QStringLiteral("failed"));
                  return QString();
              }),
              "outcome");
    }

    void pairedUsers_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("outcome");
        // A user's index is the position in the list, counted from 0. With slots 0 and 2 free, the
        // two users keep 1 and 3 instead of becoming 0 and 1.
        QTest::newRow("free slots are skipped, positions kept")
            << R"({"values":[0,"Anna","","Jürgen Müller"]})"
            << "ok 1=Anna 3=Jürgen Müller";
        // Number zero in either spelling, empty text and null all mark a free slot, and a list of
        // only such values is a success without users.
        QTest::newRow("all free") << R"({"values":[0,"",0.0,null]})"
                                  << "ok ";
        // Only zero means free; any other number is turned into text and taken as a name.
        QTest::newRow("other numbers name a slot") << R"({"values":[7]})"
                                                   << "ok 0=7";
        QTest::newRow("no slots") << R"({"values":[]})"
                                  << "ok ";
        // A missing or wrongly typed list is a failure, whereas the empty list above is a valid
        // answer.
        QTest::newRow("values missing") << R"({"value":[1]})" << noUsers;
        QTest::newRow("values no list") << R"({"values":"Anna"})" << noUsers;
        QTest::newRow("no JSON") << "{\"values\":[" << noUsers;
    }

    void pairedUsers() {
        QFETCH(QString, json);
        QTEST(resultOf([&] { return usersText(interpretPairedUsersJson(json)); }), "outcome");
    }

    void pairingToken_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("token") << R"({"values":["K7HQ2MZP4W"]})"
                               << "ok K7HQ2MZP4W";
        // Having no token yet is a success with empty text, which a caller can tell apart from a
        // reply that could not be read.
        QTest::newRow("not yet there") << R"({"values":[""]})"
                                       << "ok ";
        QTest::newRow("empty list reads as no token") << R"({"values":[]})"
                                                      << "ok ";
        QTest::newRow("missing list reads as no token") << R"({})"
                                                        << "ok ";
        // A number is not converted to text here, unlike the 7 among the paired users.
        QTest::newRow("entry of another kind") << R"({"values":[0]})"
                                               << "ok ";
        // The array is valid JSON, but the top level must be an object. An object lacking the list
        // still passes, as the {} row shows.
        QTest::newRow("no object") << R"(["K7"])" << unreadable;
        QTest::newRow("no JSON") << "K7HQ" << unreadable;
    }

    void pairingToken() {
        QFETCH(QString, json);
        QTEST(resultOf([&] { return interpretPairingTokenJson(json); }), "outcome");
    }

    void pairDevice_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Ok") << 200 << QByteArray(R"({"resultText":"Ok","data":{"guid":30304}})")
                            << "ok 30304";
        // An Ok must bring a numeric guid. Both a missing one and the text "30304" end as
        // malformed; the text is not converted.
        QTest::newRow("Ok without guid")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{}})") << "malformed";
        QTest::newRow("Ok with a text guid")
            << 200 << QByteArray(R"({"resultText":"Ok","data":{"guid":"30304"}})") << "malformed";
        QTest::newRow("UserAccessFailed")
            << 200 << QByteArray(R"({"resultText":"UserAccessFailed"})") << userAccess;
        QTest::newRow("MaximumNumberOfBindingsReached")
            << 200 << QByteArray(R"({"resultText":"MaximumNumberOfBindingsReached"})")
            << "custom: Das Gerät hat bereits die maximale Anzahl an Verbindungen erreicht. Sie müssen einen "
               "bereits gekoppelten Benutzer entfernen.";
        QTest::newRow("TokenNotValid")
            << 200 << QByteArray(R"({"resultText":"TokenNotValid"})")
            << "custom: Der Pairing-Token ist ungültig. Bitte versuchen Sie es erneut.";
        QTest::newRow("ServiceUnavailable")
            << 200 << QByteArray(R"({"resultText":"ServiceUnavailable"})") << signInAgain;
        // An unknown result text is not a failure: the function returns an empty optional, shown
        // as "none".
        QTest::newRow("another text: nothing")
            << 200 << QByteArray(R"({"resultText":"Pending"})") << "ok none";
        QTest::newRow("no result text: nothing") << 200 << QByteArray(R"({})") << "ok none";
        QTest::newRow("no JSON") << 200 << QByteArray("<html>") << "not json";
        // The status is looked at first, otherwise the empty body would give "not json".
        QTest::newRow("status") << 503 << QByteArray() << "http: Http Status Code: 503\n/Pairing/PairDevice";
    }

    void pairDevice() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(resultOf([&] {
                  // The optional is dereferenced only when it holds a guid. The path passed here
                  // is the one repeated in the failure for status 503.
                  const auto guid = interpretPairDeviceReply(replyOf(status, body, "/Pairing/PairDevice"));
                  return guid ? QString::number(*guid) : QStringLiteral("none");
              }),
              "outcome");
    }

    void unPairDevice_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // Ok gives true, shown as "removed"; an unknown text gives false, shown as "kept". Known
        // refusals end in a message instead.
        QTest::newRow("Ok") << 200 << QByteArray(R"({"resultText":"Ok"})") << "ok removed";
        QTest::newRow("UserAccessFailed")
            << 200 << QByteArray(R"({"resultText":"UserAccessFailed"})") << userAccess;
        QTest::newRow("DeviceAccessFailed")
            << 200 << QByteArray(R"({"resultText":"DeviceAccessFailed"})")
            << "custom: Zu diesem Gerät wurden keine bestehenden Verbindungen gefunden.";
        QTest::newRow("ServiceUnavailable")
            << 200 << QByteArray(R"({"resultText":"ServiceUnavailable"})") << signInAgain;
        QTest::newRow("another text: nothing") << 200 << QByteArray(R"({"resultText":"Later"})") << "ok kept";
        // Deliberately a CustomException: the wrapper shows it without its prefix.
        QTest::newRow("status") << 500 << QByteArray()
                                << "custom: Http Status Code: 500\n/Pairing/UnPairDevice";
    }

    void unPairDevice() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(resultOf([&] {
                  return interpretUnPairDeviceReply(replyOf(status, body, "/Pairing/UnPairDevice"))
                             ? QStringLiteral("removed")
                             : QStringLiteral("kept");
              }),
              "outcome");
    }

    void notificationOption_data() {
        // The expected list has one entry for each option that comes with a value. An unusable
        // value still gives an entry, with empty data, while a missing value gives none.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<NotificationData>>("expected");
        using D = NotificationData;
        using L = QList<NotificationData>;
        // Shared by the next two rows: Device may arrive as escaped text or as an object, and
        // Value as "257" or 257, but the data holds the same strings.
        const D error{{"Device", R"({"Guid":42})"}, {"Name", "FehlerCode"}, {"Value", "257"}};
        QTest::newRow("texts")
            << QStringList{"--notification",
                           "{\"Device\":\"{\\\"Guid\\\":42}\",\"Name\":\"FehlerCode\",\"Value\":\"257\"}"}
            << L{error};
        QTest::newRow("with =, numbers and an object as text")
            << QStringList{R"(--notification={"Device":{"Guid":42},"Name":"FehlerCode","Value":257})"}
            << L{error};
        // The null member is left out, not stored as empty text, and the boolean becomes the text
        // "true".
        QTest::newRow("null members are none, other keys kept")
            << QStringList{"--notification", R"({"Name":"FilterMeldungGeraet","Value":null,"x":true})"}
            << L{D{{"Name", "FilterMeldungGeraet"}, {"x", "true"}}};
        QTest::newRow("not JSON: empty data") << QStringList{"--notification", "{Device"} << L{D{}};
        QTest::newRow("not an object: empty data") << QStringList{"--notification", "[1]"} << L{D{}};
        // Both spellings of the option may be mixed, and the results keep the order of the
        // arguments.
        QTest::newRow("among other options, twice")
            << QStringList{"--base-url", "http://127.0.0.1:8480", "--notification", R"({"Name":"A"})",
                           "--notification={\"Name\":\"B\"}"}
            << L{D{{"Name", "A"}}, D{{"Name", "B"}}};
        // A member nested this deep overflows the stack when it is written back as text.
        const auto nested = [](int depth) {
            // The depth counts bracket pairs inside the outer object: nested(2) gives
            // "Device":[[]].
            return QStringLiteral(R"({"Device":%1,"Name":"A"})")
                .arg(QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')));
        };
        // With the outer object, 15 pairs make 16 levels, the most that is accepted; the next row
        // has 17. The member comes back as text with its brackets unchanged.
        QTest::newRow("nested as deep as allowed")
            << QStringList{"--notification", nested(15)}
            << L{D{{"Device", QString(15, QLatin1Char('[')) + QString(15, QLatin1Char(']'))}, {"Name", "A"}}};
        QTest::newRow("nested one deeper: empty data") << QStringList{"--notification", nested(16)} << L{D{}};
        // With 400,000 brackets this value is also larger than the 16 KB limit checked below.
        QTest::newRow("nested without end: empty data")
            << QStringList{"--notification", nested(200000)} << L{D{}};
        // The 40 opening brackets would exceed the limit if they were counted. The escaped quote
        // before "{" checks that it is not taken for the end of the text.
        QTest::newRow("brackets in a text are no nesting")
            << QStringList{"--notification", QStringLiteral("{\"Name\":\"%1\\\"{\"}").arg(QString(40, '['))}
            << L{D{{"Name", QString(40, '[') + QStringLiteral("\"{")}}};
        // The name alone has 16 * 1024 = 16384 characters and the JSON around it adds 11, which
        // takes the value over the limit.
        QTest::newRow("larger than 16 KB: empty data")
            << QStringList{"--notification", QStringLiteral(R"({"Name":"%1"})").arg(QString(16 * 1024, 'x'))}
            << L{D{}};
        QTest::newRow("without value: ignored") << QStringList{"--notification"} << L{};
        QTest::newRow("none") << QStringList{"--data-dir", "/tmp/x"} << L{};
    }

    void notificationOption() {
        QFETCH(QStringList, arguments);
        QTEST(notificationsFromArguments(arguments), "expected");
    }
};

QTEST_GUILESS_MAIN(TestPairingReplies)
#include "tst_pairing_replies.moc"

/*
 * Turns the replies to pairing requests into plain values or exceptions. The LAN interpreters
 * parse leniently, so a body that is not JSON ends in a CustomException just like JSON of the
 * wrong outer shape. The cloud interpreters check the HTTP status first, then read "resultText"
 * through a strict parse, accept "Ok" and look anything else up in a table of known failures.
 * Nothing but the constant texts is kept between calls.
 */
#include "controller/pairing_replies.h"

#include "exceptions/exceptions.h"
#include "model/malformed_data_error.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

const QString unreadableLanReplyText =
    QStringLiteral("Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.");
const QString pairedUsersFailureText = QStringLiteral("Gekoppelte Benutzer konnten nicht geladen werden.");
const QString userAccessFailedText =
    QStringLiteral("Benutzer ist nicht registriert oder der Benutzer hat keinen Zugang zum Gerät.");
const QString serviceUnavailableText =
    QStringLiteral("Bitte melden Sie sich erneut an und versuchen Sie es nochmal.");

struct ResultMessage {
    const char *resultText;
    QString message;
};

// Parses without throwing; a discarded value for anything that is not JSON.
json parseLenient(const QString &text) {
    // The bytes need a name of their own: the parser reads through iterators into them, so they
    // must outlive the call. The last argument, false, is what turns parse exceptions off.
    const QByteArray utf8 = text.toUtf8();
    return json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
}

QString resultTextOf(const HttpReply &reply) {
    const QByteArray body = reply.text().toUtf8();
    // Unlike parseLenient(), this parse throws nlohmann's parse_error when the body is not JSON.
    // The empty result stands for valid JSON without a textual "resultText".
    const json parsed = json::parse(body.constBegin(), body.constEnd());
    if (!parsed.is_object())
        return QString();
    const auto text = parsed.find("resultText");
    return text != parsed.end() && text->is_string() ? QString::fromStdString(text->get<std::string>())
                                                     : QString();
}

// Returns normally when no entry matches, so the caller decides what an unlisted text means. The
// comparison is exact, including upper and lower case.
void throwListedResult(const QString &resultText, std::initializer_list<ResultMessage> table) {
    for (const ResultMessage &entry : table) {
        if (resultText == QLatin1String(entry.resultText))
            throw CustomException(entry.message);
    }
}

} // namespace

void interpretLanCommandReply(const HttpReply &reply, const QString &failureText) {
    if (reply.statusCode != 200)
        throw httpStatusException(reply.statusCode, reply.path);
    const json body = parseLenient(reply.text());
    // The type check has to precede get<std::string>(), which throws on a value that is not text.
    const bool success = body.is_object() && body.contains("message") && body["message"].is_string() &&
                         body["message"].get<std::string>() == "SUCCESS";
    if (!success)
        throw CustomException(failureText);
}

QList<PairedUser> interpretPairedUsersJson(const QString &json) {
    const auto body = parseLenient(json);
    if (!body.is_object() || !body.contains("values") || !body["values"].is_array())
        throw CustomException(pairedUsersFailureText);
    QList<PairedUser> users;
    // Free slots advance the index too: ["Phone", 0, 42] gives "Phone" with index 0 and "42" with
    // index 2. A slot of another kind, such as true or an object, leaves the name empty and is
    // skipped the same way.
    int index = 0;
    for (const auto &slot : body["values"]) {
        QString name;
        if (slot.is_string())
            name = QString::fromStdString(slot.get<std::string>());
        else if (slot.is_number() && slot != 0)
            name = QString::fromStdString(slot.dump());
        if (!name.isEmpty())
            users.append(PairedUser{index, name, false});
        ++index;
    }
    return users;
}

QString interpretPairingTokenJson(const QString &json) {
    const auto body = parseLenient(json);
    if (!body.is_object())
        throw CustomException(unreadableLanReplyText);
    const auto values = body.find("values");
    // The order of the tests matters: [0] on a const array does not check bounds, so empty() must
    // be ruled out first.
    if (values == body.end() || !values->is_array() || values->empty() || !(*values)[0].is_string())
        return QString();
    return QString::fromStdString((*values)[0].get<std::string>());
}

std::optional<qint64> interpretPairDeviceReply(const HttpReply &reply) {
    if (reply.statusCode != 200)
        throw httpStatusException(reply.statusCode, reply.path);
    const QString resultText = resultTextOf(reply);
    if (resultText == QLatin1String("Ok")) {
        const QByteArray body = reply.text().toUtf8();
        // This second parse cannot fail: resultTextOf() has just found "Ok" in the same text,
        // which also proves that the body is an object.
        const json parsed = json::parse(body.constBegin(), body.constEnd());
        const auto data = parsed.find("data");
        // A guid of 4711 passes; the text "4711" and the number 4711.0 are refused, since
        // is_number_integer() is false for both.
        if (data == parsed.end() || !data->is_object() || !data->contains("guid") ||
            !(*data)["guid"].is_number_integer())
            throw MalformedDataError(QStringLiteral("PairDevice: \"data\" / \"guid\" is no whole number"));
        return (*data)["guid"].get<qint64>();
    }
    throwListedResult(
        resultText,
        {{"UserAccessFailed", userAccessFailedText},
         {"MaximumNumberOfBindingsReached",
          QStringLiteral("Das Gerät hat bereits die maximale Anzahl an Verbindungen erreicht. Sie müssen "
                         "einen bereits gekoppelten Benutzer entfernen.")},
         {"TokenNotValid", QStringLiteral("Der Pairing-Token ist ungültig. Bitte versuchen Sie es erneut.")},
         {"ServiceUnavailable", serviceUnavailableText}});
    // Reached for an unlisted text, and also for the empty text of a reply without "resultText".
    return std::nullopt;
}

bool interpretUnPairDeviceReply(const HttpReply &reply) {
    if (reply.statusCode != 200)
        throw CustomException(
            QStringLiteral("Http Status Code: %1\n%2").arg(reply.statusCode).arg(reply.path));
    const QString resultText = resultTextOf(reply);
    if (resultText == QLatin1String("Ok"))
        return true;
    throwListedResult(resultText,
                      {{"UserAccessFailed", userAccessFailedText},
                       {"DeviceAccessFailed",
                        QStringLiteral("Zu diesem Gerät wurden keine bestehenden Verbindungen gefunden.")},
                       {"ServiceUnavailable", serviceUnavailableText}});
    return false;
}

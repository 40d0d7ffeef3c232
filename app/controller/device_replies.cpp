/*
 * Turns the cloud's HTTP replies into typed results or exceptions. Most replies pass the status
 * check first and are then parsed as JSON and read member by member. The time program goes its own
 * way: its failures become a text in the result, so that a unit can still load without its
 * program.
 */
#include "controller/device_replies.h"

#include "exceptions/exceptions.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

const QString noDataText = QStringLiteral(
    "Daten konnten nicht geladen werden. Bitte melden Sie sich erneut an und versuchen Sie es nochmal.");
const QString unreadableUnitListText = QStringLiteral(
    "Die Geräteliste des Servers konnte nicht gelesen werden. Bitte versuchen Sie es später erneut.");

void requireSuccess(const HttpReply &reply) {
    if (reply.statusCode != 200)
        throw httpStatusException(reply.statusCode, reply.path);
}

json parseText(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return json::parse(utf8.constBegin(), utf8.constEnd());
}

// One unreadable entry rejects the whole list. Guids must be JSON strings: "12" gives 12, while
// the number 12 or the text "" leaves ok false and throws. An empty array is valid and gives an
// empty list.
QList<qint64> readGuidList(const json &body) {
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object())
        throw CustomException(unreadableUnitListText);
    const auto list = data->find("deviceGuidList");
    if (list == data->end() || !list->is_array())
        throw CustomException(unreadableUnitListText);
    QList<qint64> guids;
    for (const auto &entry : *list) {
        bool ok = false;
        const qint64 guid =
            entry.is_string() ? QString::fromStdString(entry.get<std::string>()).toLongLong(&ok) : 0;
        if (!ok)
            throw CustomException(unreadableUnitListText);
        guids.append(guid);
    }
    return guids;
}

QString statusAndPath(const HttpReply &reply) {
    // The path goes in last: a percent sign in it, as in "%20", would otherwise be taken for a
    // place marker by the next arg().
    return QStringLiteral("Http Status Code: %1\n%2").arg(reply.statusCode).arg(reply.path);
}

} // namespace

StatusDevicesReply interpretStatusDevicesReply(const HttpReply &reply) {
    requireSuccess(reply);
    const json body = parseText(reply.text());
    StatusDevicesReply result;
    // Valid JSON that is not an object gives an empty result text and no guids instead of an
    // exception.
    if (!body.is_object())
        return result;
    const auto resultText = body.find("resultText");
    if (resultText != body.end() && resultText->is_string())
        result.resultText = QString::fromStdString(resultText->get<std::string>());
    if (result.resultText == QLatin1String("Ok"))
        result.deviceGuids = readGuidList(body);
    return result;
}

json interpretSnapshotReply(const HttpReply &reply) {
    requireSuccess(reply);
    const QString body = reply.text();
    // Checked before parsing, which would fail on empty text with a parse error instead of this
    // message.
    if (body.isEmpty())
        throw CustomException(noDataText);
    return parseText(body);
}

TimeProgramReply interpretTimeProgramReply(const HttpReply &reply) {
    if (reply.statusCode != 200)
        return {std::nullopt, statusAndPath(reply), true};
    const QString body = reply.text();
    // Compared before parsing, because an empty object would otherwise pass below as seven days
    // without switch points.
    if (body == QLatin1String("{}"))
        return {std::nullopt,
                QStringLiteral("Leeres Zeitprogramm wurde zurückgegeben. ") + statusAndPath(reply)};
    // A program the app cannot read is reported like an empty one: the unit itself
    // loads, and the pages show why its program is missing.
    const QString unreadable =
        QStringLiteral("Das Zeitprogramm konnte nicht gelesen werden. ") + statusAndPath(reply);
    json program;
    try {
        program = parseText(body);
    } catch (const json::exception &) {
        return {std::nullopt, unreadable};
    }
    if (!program.is_object())
        return {std::nullopt, unreadable};
    QList<Weekday> days;
    // Days are looked up under the keys "0" to "6". If one of them cannot be read, the days
    // collected so far are dropped, so a result has either seven days or none.
    try {
        for (int day = 0; day < 7; ++day) {
            const auto member = program.find(std::to_string(day));
            days.append(member == program.end() ? Weekday{day, false, {}} : Weekday::fromJson(day, *member));
        }
    } catch (const std::exception &) {
        return {std::nullopt, unreadable};
    }
    return {std::move(days), QString()};
}

OpenCommand interpretCommandReply(const HttpReply &reply, std::optional<QString> unitName) {
    requireSuccess(reply);
    return OpenCommand::fromJson(parseText(reply.text()), std::move(unitName));
}

void interpretCommandStatusReply(OpenCommand &command, const HttpReply &reply) {
    requireSuccess(reply);
    // The text is parsed before the command is touched, so a parse error leaves it unchanged.
    command.applyStatusReply(parseText(reply.text()));
}

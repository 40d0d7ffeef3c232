// Feeds arbitrary bodies to the reader of time program replies. The reader must give
// seven days (Sunday first, switch points numbered from 0, times within the day) or no
// program with a reason, and never throw. Every day it reads must come back unchanged
// from the copy body that would send it to other days.

#include "change_notifier/time_program_edits.h"
#include "controller/device_replies.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The copy body with its trailing commas removed, as the cloud reads it.
nlohmann::json readCopyBody(const QString &body) {
    QString strict = body;
    strict.replace(QStringLiteral(",}"), QStringLiteral("}"));
    return nlohmann::json::parse(strict.toStdString());
}

void checkDay(const Weekday &day) {
    const nlohmann::json copy = readCopyBody(copyTimeSwitchBody(day.switchPoints, {day.index}));
    const nlohmann::json &points = copy.at(std::to_string(day.index));
    check(points.size() == std::size_t(day.switchPoints.size()));
    for (int j = 0; j < day.switchPoints.size(); ++j) {
        const SwitchPoint &point = day.switchPoints[j];
        check(point.index == j);
        check(point.time.isValid());
        if (point.start)
            check(point.time.hour() * 60 + point.time.minute() == ((*point.start % 1440) + 1440) % 1440);
        const nlohmann::json &sent = points.at(std::to_string(j));
        check(sent.at("start").get<qint64>() == point.start.value_or(0));
        check(sent.at("value").get<qint64>() == point.value.value_or(0));
        check(sent.at("active").get<bool>() == point.active.value_or(false));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    HttpReply reply;
    reply.statusCode = 200;
    reply.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    reply.path = QStringLiteral("/TimeProgram/1/3100");
    reply.headers = {{"content-type", "application/json; charset=utf-8"}};

    const TimeProgramReply program = interpretTimeProgramReply(reply);
    if (!program.days) {
        check(!program.errorText.isEmpty());
        return 0;
    }
    check(program.errorText.isEmpty());
    check(program.days->size() == 7);
    for (int d = 0; d < 7; ++d) {
        const Weekday &day = program.days->at(d);
        check(day.index == d && !day.isSelected);
        checkDay(day);
    }
    return 0;
}

#include "model/date_time_text.h"

#include <QRegularExpression>

namespace vel {

namespace {

std::optional<QDateTime> parse(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-?(\\d\\d)-?(\\d\\d)"
                       "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,]\\d+)?)?)?"
                       "( ?[zZ]| ?[-+](\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const auto numberOr0 = [&](int group) { return match.hasCaptured(group) ? number(group) : 0; };

    const QDate date(number(1), number(2), number(3));
    const int hour = numberOr0(4);
    const int minute = numberOr0(5);
    const int second = numberOr0(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The offset is dropped, but a nonsensical one still marks the text as broken.
    if (numberOr0(8) > 23 || numberOr0(9) > 59)
        return std::nullopt;
    const QDateTime result(date, QTime(hour, minute, second), Qt::LocalTime);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QDateTime> parseSnapshotDateTime(const QString &text) {
    // Long texts cannot match; refusing them early keeps hostile input cheap.
    if (text.size() > 64)
        return std::nullopt;
    // Every parameter of a snapshot carries the snapshot's time stamp, and a local time
    // costs the C library a look at the time zone file each time: the last text's
    // result is kept.
    thread_local bool cached = false;
    thread_local QString lastText;
    thread_local std::optional<QDateTime> lastResult;
    if (!cached || text != lastText) {
        lastResult = parse(text);
        lastText = text;
        cached = true;
    }
    return lastResult;
}

} // namespace vel

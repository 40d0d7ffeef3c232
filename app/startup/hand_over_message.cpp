/*
 * Writes the argument list with QDataStream and reads it back field by field, so that each length
 * is checked before memory is reserved for it. Nothing is kept between calls: readHandOver()
 * starts at the first byte each time, so the caller must pass everything received so far.
 */
#include "hand_over_message.h"

#include <QDataStream>
#include <QIODevice>

QByteArray encodeHandOver(const QStringList &arguments) {
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    // A list holding just "ab" takes 12 bytes: the count 1, the byte length 4 and two UTF-16
    // units.
    stream << arguments;
    return message;
}

HandOverRead readHandOver(const QByteArray &bytes, QStringList &arguments) {
    if (bytes.size() > maximumHandOverBytes)
        return HandOverRead::invalid;
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return HandOverRead::incomplete;
    // Every text takes at least its 4-byte length: a larger count is no hand-over (and
    // must not reserve room for it).
    if (count > quint32(maximumHandOverBytes / 4))
        return HandOverRead::invalid;
    QStringList read;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        stream >> length;
        if (stream.status() != QDataStream::Ok)
            return HandOverRead::incomplete;
        if (length == 0xffffffffu) { // a null text
            read << QString();
            continue;
        }
        if (length % 2 != 0 || length > quint32(maximumHandOverBytes))
            return HandOverRead::invalid;
        const qsizetype offset = stream.device()->pos();
        // A text that could still fit is waited for, one that would pass the limit is not: at
        // offset 65000 only 536 bytes remain allowed, so a length of 1000 is invalid at once.
        if (bytes.size() - offset < qsizetype(length))
            return length > quint32(maximumHandOverBytes - offset) ? HandOverRead::invalid
                                                                   : HandOverRead::incomplete;
        QString text(qsizetype(length / 2), Qt::Uninitialized);
        for (qsizetype c = 0; c < text.size(); ++c) {
            quint16 unit = 0;
            stream >> unit;
            text[c] = QChar(unit);
        }
        read << text;
    }
    // Assigned only after the last text, so an incomplete or invalid message leaves the caller's
    // list untouched.
    arguments = read;
    return HandOverRead::complete;
}

#include "change_notifier/chunked_parameter_reader.h"

#include "exceptions/exceptions.h"
#include "platform/abort_at_deadline.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLan, "vel.lan", QtInfoMsg)

namespace {
const QString unreadableLanReplyText =
    QStringLiteral("Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.");

// The reply was cut off by the app: the text the operating system gives a connection
// ended on this side, which the request wrapper shows as a unit that is not online.
SocketException cutOff(const HttpStream &reply, const char *why) {
    qCWarning(lcLan).noquote() << QStringLiteral("reply of %1 %2; connection closed")
                                      .arg(reply.url().host(), QString::fromLatin1(why));
    const int port = reply.url().port(80);
    return SocketException(QStringLiteral("Software caused connection abort"), reply.url().host(), port);
}
} // namespace

QCoro::Task<QString> readChunkedParameterJson(std::unique_ptr<HttpStream> reply) {
    const LanReplyLimits limits = lanReplyLimits();
    // The deadline closes the stream, which ends a wait for the next piece.
    HttpStream *stream = reply.get();
    const AbortAtDeadline deadline(limits.deadline, [stream] { stream->abort(); });

    // One decoder for the whole body, so a character split across two pieces decodes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    qsizetype received = 0;
    bool complete = false;
    while (!complete) {
        const std::optional<QByteArray> piece = co_await reply->nextPiece();
        if (deadline.passed())
            throw cutOff(*reply, "has not ended by the deadline");
        if (!piece)
            break;
        received += piece->size();
        if (received > limits.maximumBytes) {
            reply->abort();
            throw cutOff(*reply, "is larger than the limit");
        }
        const qsizetype searchFrom = std::max<qsizetype>(0, text.size() - 1);
        const QString decoded = utf8.decode(*piece);
        if (utf8.hasError())
            throw CustomException(unreadableLanReplyText);
        qCDebug(lcLan).noquote() << decoded;
        text += decoded;
        // The JSON of these replies ends with "]}"; a marker split across two pieces
        // counts as well.
        complete = text.indexOf(QLatin1String("]}"), searchFrom) >= 0;
    }
    reply->abort();

    const qsizetype jsonStart = text.indexOf(QLatin1Char('{'));
    if (jsonStart == 0)
        co_return text;
    if (jsonStart < 0)
        throw CustomException(unreadableLanReplyText);

    // A chunk-length line: hexadecimal digits, CR, LF. The length counts the bytes of
    // the chunk, so names with umlauts do not pull the chunk trailer into the JSON.
    const QString lengthLine = text.left(jsonStart).chopped(1).trimmed();
    bool ok = false;
    const qlonglong length = lengthLine.toLongLong(&ok, 16);
    const QByteArray chunk = text.mid(jsonStart).toUtf8();
    if (!ok || length < 0 || length > chunk.size())
        throw CustomException(unreadableLanReplyText);
    const QString json = QString::fromUtf8(chunk.left(length));
    qCDebug(lcLan).noquote() << json << json.size();
    co_return json;
}

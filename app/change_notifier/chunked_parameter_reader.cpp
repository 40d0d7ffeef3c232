#include "change_notifier/chunked_parameter_reader.h"

#include "exceptions/exceptions.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcLan, "vel.lan", QtInfoMsg)

namespace {
const QString unreadableLanReplyText =
    QStringLiteral("Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.");

LanReplyLimits &limitsInUse() {
    static LanReplyLimits limits;
    return limits;
}

// The reply was cut off by the app: the text the operating system gives a connection
// ended on this side, which the request wrapper shows as a unit that is not online.
SocketException cutOff(const HttpStream &reply, const char *why) {
    qCWarning(lcLan).noquote() << QStringLiteral("reply of %1 %2; connection closed")
                                      .arg(reply.url().host(), QString::fromLatin1(why));
    const int port = reply.url().port(80);
    return SocketException(QStringLiteral("Software caused connection abort"), reply.url().host(), port);
}
} // namespace

LanReplyLimits setLanReplyLimits(LanReplyLimits limits) {
    return std::exchange(limitsInUse(), limits);
}

QCoro::Task<QString> readChunkedParameterJson(std::unique_ptr<HttpStream> reply) {
    const LanReplyLimits limits = limitsInUse();
    // The deadline closes the stream, which ends a wait for the next piece. Past the
    // deadline the timer is released later: its own signal runs this coroutine to its end.
    bool pastDeadline = false;
    QPointer<QTimer> deadline = new QTimer;
    deadline->setSingleShot(true);
    HttpStream *stream = reply.get();
    QObject::connect(deadline, &QTimer::timeout, [&pastDeadline, stream] {
        pastDeadline = true;
        stream->abort();
    });
    deadline->start(limits.deadline);
    const auto releaseTimer = qScopeGuard([deadline, &pastDeadline] {
        if (!deadline)
            return;
        if (pastDeadline)
            deadline->deleteLater();
        else
            delete deadline.data();
    });

    // One decoder for the whole body, so a character split across two pieces decodes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    qsizetype received = 0;
    bool complete = false;
    while (!complete) {
        const std::optional<QByteArray> piece = co_await reply->nextPiece();
        if (pastDeadline)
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

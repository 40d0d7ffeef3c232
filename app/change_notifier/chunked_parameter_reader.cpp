#include "change_notifier/chunked_parameter_reader.h"

#include "exceptions/exceptions.h"

#include <QLoggingCategory>
#include <QStringDecoder>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLan, "vel.lan", QtInfoMsg)

namespace {
const QString unreadableLanReplyText =
    QStringLiteral("Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.");
} // namespace

QCoro::Task<QString> readChunkedParameterJson(std::unique_ptr<HttpStream> reply) {
    // One decoder for the whole body, so a character split across two pieces decodes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text;
    bool complete = false;
    while (!complete) {
        const std::optional<QByteArray> piece = co_await reply->nextPiece();
        if (!piece)
            break;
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

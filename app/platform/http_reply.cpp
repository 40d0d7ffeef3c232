/*
 * Looks up reply headers and decodes bodies to text. HttpReply::text() passes its content-type to
 * decodeHttpBody(), which asks charsetOfContentType() for a charset and falls back to ISO-8859-1
 * when it gets none it can use.
 */
#include "platform/http_reply.h"

#include <QStringDecoder>

QByteArray httpHeaderValue(const HttpHeaders &headers, const QByteArray &name) {
    for (const auto &field : headers)
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    return {};
}

QByteArray charsetOfContentType(const QByteArray &contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    // Part 0 is the media type, so the search for parameters starts at 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq <= 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        // A value of "UTF-8" in quotes ends up as utf-8. The size check keeps a lone quote from
        // counting as both the opening and the closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.trimmed().toLower();
    }
    return {};
}

QString decodeHttpBody(const QByteArray &body, const QByteArray &contentType) {
    const QByteArray charset = charsetOfContentType(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::ConvertInitialBom);
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

QString HttpReply::text() const {
    return decodeHttpBody(body, header("content-type"));
}

#pragma once

#include "raw_http_server.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Compares a recorded request with the one expected on the wire: request line, our
// header fields exactly (name case, value, each once), no other field of ours (any
// field Qt does not add itself is an error, so a stray content-type is caught), and the
// body bytes. noBody means no body bytes and no content-length other than 0.
// Returns an empty text when everything matches, otherwise what differs.
inline QString checkWireRequest(const RawHttpServer::Request &request, const QByteArray &method,
                                const QByteArray &target,
                                const QList<QPair<QByteArray, QByteArray>> &ourHeaders,
                                const std::optional<QByteArray> &body) {
    // Fields Qt's HTTP stack adds on its own; they are allowed but never ours.
    static const QList<QByteArray> qtOwn{"Host",       "Connection",    "Accept-Encoding", "Accept-Language",
                                         "User-Agent", "Content-Length"};
    QStringList problems;
    if (request.method != method || request.target != target)
        problems << QStringLiteral("request line: %1 %2")
                        .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.target));
    for (const auto &[name, value] : ourHeaders) {
        int count = 0;
        for (const auto &field : request.headers)
            if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
                ++count;
                if (field.first != name || field.second != value)
                    problems << QStringLiteral("field %1: %2")
                                    .arg(QString::fromLatin1(field.first), QString::fromLatin1(field.second));
            }
        if (count != 1)
            problems << QStringLiteral("field %1 sent %2 times").arg(QString::fromLatin1(name)).arg(count);
    }
    for (const auto &field : request.headers) {
        bool known = qtOwn.contains(field.first);
        for (const auto &ours : ourHeaders)
            known = known || field.first.compare(ours.first, Qt::CaseInsensitive) == 0;
        if (!known)
            problems << QStringLiteral("unexpected field %1: %2")
                            .arg(QString::fromLatin1(field.first), QString::fromLatin1(field.second));
    }
    const QByteArray expectedBody = body.value_or(QByteArray());
    if (request.body != expectedBody)
        problems << QStringLiteral("body: %1").arg(QString::fromUtf8(request.body));
    const QByteArray length = request.header("content-length");
    if (!body && !length.isEmpty() && length != "0")
        problems << QStringLiteral("content-length %1 without body").arg(QString::fromLatin1(length));
    if (body && length != QByteArray::number(expectedBody.size()))
        problems << QStringLiteral("content-length %1").arg(QString::fromLatin1(length));
    return problems.join(QStringLiteral("; "));
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Header fields in the order they are sent or received. Request header names are
// sent exactly as written here (the cloud expects lower-case names).
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The value of the first header with that name (names compared without case), or a
// null QByteArray when there is none.
QByteArray httpHeaderValue(const HttpHeaders &headers, const QByteArray &name);

// Decodes reply bytes by the charset that a content-type value names.
//  - no charset named: ISO-8859-1, so every byte maps to exactly one character;
//  - a known charset (utf-8, windows-1252, iso-8859-15, ...): that charset; malformed
//    sequences become U+FFFD rather than failing, so odd replies never abort a flow;
//  - a charset this system does not know: ISO-8859-1 as well, which never fails and
//    keeps the ASCII part of the body readable.
// An initial byte-order mark is kept as a character: the body text is used exactly.
QString decodeHttpBody(const QByteArray &body, const QByteArray &contentType);

// The charset parameter of a content-type value, lower case, quotes removed; empty
// when none is named.
QByteArray charsetOfContentType(const QByteArray &contentType);

// A reply read as a whole: handed to the caller unchanged.
struct HttpReply {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;     // the request URL
    QString path; // the path of the request URL, as used in "Http Status Code" messages

    QByteArray header(const QByteArray &name) const { return httpHeaderValue(headers, name); }
    // The body as text, decoded by the content-type charset (see decodeHttpBody).
    QString text() const;
};

#pragma once

#include "http_server.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace velsim {

// The documents of the maker's web site that the app links to: filter change guides,
// filter data sheets, error lists, manuals, the privacy statement. They come built in
// (a Qt resource made from sim/documents/, which scripts/make-documents.py writes) or
// from a folder named at start.
//
// Every file is read when the library is loaded, and a request is answered by looking
// its decoded path up among those files; a request path is never joined onto a file
// name, so no request can reach anything outside the folder.
class DocumentLibrary {
public:
    static QString builtInRoot();
    // A document made on first request, about 5 MiB, for tests and measurements of large
    // downloads; it is not kept in the repository.
    static constexpr const char *kLargeTestPath = "/test/large-5mb.pdf";
    static constexpr qint64 kLargeTestBytes = 5 * 1024 * 1024;

    // Replaces the documents by the files below root (symbolic links are skipped).
    bool load(const QString &root, QString *error);

    // GET and HEAD of a document, or of a folder ("/Vel30/": a page linking its
    // documents). Nothing for a path that names no document.
    std::optional<HttpResponse> answer(const HttpRequest &request);

    // Every document path as a link writes it (percent-encoded), sorted.
    QStringList paths() const;

private:
    std::map<QString, QByteArray> m_files; // decoded path ("/Vel30/Fehlermeldungen Vel30.pdf") -> bytes
    QSet<QString> m_folders;               // "/", "/Vel30/", ...
    QByteArray m_large;
};

// The decoded form of a request path, segment by segment; nothing when a segment is a
// dot segment, holds a slash, backslash or control character once decoded, is not
// UTF-8, or is empty anywhere but at the end.
std::optional<QString> decodeDocumentPath(const QByteArray &rawPath);

// A valid PDF of many pages of dense vector drawing, at least minimumBytes long.
QByteArray makeLargeTestPdf(qint64 minimumBytes);

} // namespace velsim

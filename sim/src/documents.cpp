/*
 * Serves a tree of documents from memory. load reads the files below a root into a map keyed by
 * decoded path and notes each folder that leads to one; answer decodes a request path and looks it
 * up in that map, then among the folders, and last compares it with the path of the generated test
 * PDF. Since both sides use decoded paths with a leading slash, and folders end in a slash, a
 * lookup is a plain comparison. Links go the other way and are percent-encoded again. load has to
 * succeed before there is more to serve than the test PDF.
 */
#include "documents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace velsim {

namespace {

QByteArray contentType(const QString &path) {
    // Takes what follows the last dot, in lower case, so "Liste.PDF" counts as pdf. A path without
    // a dot comes back whole, matches no suffix and ends as a plain byte stream.
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("txt"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("mp4"))
        return "video/mp4";
    return "application/octet-stream";
}

// Encodes segment by segment, because encoding the whole path would turn its slashes into %2F.
// "/Vel30/Liste A.pdf" becomes "/Vel30/Liste%20A.pdf".
QString encodePath(const QString &path) {
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

// A page linking the documents and folders directly inside a folder, so the site's
// folder links ("/Vel30/") lead somewhere in a browser.
QByteArray folderPage(const QString &folder, const std::map<QString, QByteArray> &files,
                      const QSet<QString> &folders) {
    QStringList entries;
    auto addChild = [&](const QString &path) {
        const QString rest = path.mid(folder.size());
        // A direct child has no slash in the rest, or just one at its end. For the folder "/",
        // "/Vel30/" leaves "Vel30/" and is listed, while "/Vel30/A.pdf" leaves "Vel30/A.pdf" and
        // is skipped.
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (rest.isEmpty() || (slash >= 0 && slash != rest.size() - 1))
            return; // the folder itself, or deeper down
        // Both values go into one arg call on purpose. With chained calls the second would search
        // the text already inserted, and a "%20" from the encoded path would be taken for a place
        // marker.
        entries.append(QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                           .arg(encodePath(path).toHtmlEscaped(), rest.toHtmlEscaped()));
    };
    QStringList childFolders;
    for (const QString &f : folders) {
        if (f.startsWith(folder))
            childFolders.append(f);
    }
    // A QSet has no fixed order, so the folders are sorted to keep the page the same from run to
    // run. The files come from a map and are in order already.
    childFolders.sort();
    for (const QString &f : childFolders)
        addChild(f);
    for (const auto &[path, bytes] : files) {
        if (path.startsWith(folder))
            addChild(path);
    }
    const QString title = QStringLiteral("Dokumente %1").arg(folder).toHtmlEscaped();
    // Here too one arg call fills both places, since the entries contain percent signs.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head>\n<body><h1>%1</h1>\n<ul>\n%2\n</ul></body></html>\n")
        .arg(title, entries.join(QLatin1Char('\n')))
        .toUtf8();
}

HttpResponse ok(const QByteArray &type, const QByteArray &body) {
    return {200, {{"Content-Type", type}}, body};
}

} // namespace

QString DocumentLibrary::builtInRoot() {
    return QStringLiteral(":/velsim/documents");
}

// Builds the new maps in local variables and moves them into place at the end. A missing root or a
// single unreadable file makes the load fail and leaves the documents loaded before in use.
bool DocumentLibrary::load(const QString &root, QString *error) {
    const QDir dir(root);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("no documents folder %1").arg(root);
        return false;
    }
    std::map<QString, QByteArray> files;
    QSet<QString> folders{QStringLiteral("/")};
    // Without FollowSymlinks the walk stays below root; linked files and hidden ones are
    // left out too.
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1: %2").arg(file, in.errorString());
            return false;
        }
        const QString path = QLatin1Char('/') + dir.relativeFilePath(file);
        files[path] = in.readAll();
        // Adds each parent folder with its trailing slash: "/a/b/c.pdf" gives "/a/" and then
        // "/a/b/". Folders become known through their files alone, so an empty one is not served;
        // "/" is put in beforehand and exists even without files.
        for (qsizetype slash = path.indexOf(QLatin1Char('/'), 1); slash > 0;
             slash = path.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(path.left(slash + 1));
    }
    m_files = std::move(files);
    m_folders = std::move(folders);
    return true;
}

// The method is checked after the lookup, so a POST to an unknown path yields nothing, while one
// to a known path yields 405. A folder needs its trailing slash: "/Vel30" finds nothing.
std::optional<HttpResponse> DocumentLibrary::answer(const HttpRequest &request) {
    const std::optional<QString> path = decodeDocumentPath(request.path);
    if (!path)
        return std::nullopt;
    QByteArray type;
    QByteArray body;
    if (const auto file = m_files.find(*path); file != m_files.end()) {
        type = contentType(*path);
        body = file->second;
    } else if (m_folders.contains(*path)) {
        type = "text/html; charset=utf-8";
        body = folderPage(*path, m_files, m_folders);
    } else if (*path == QLatin1String(kLargeTestPath)) {
        // The PDF is built on the first request for it and kept, so later downloads cost no
        // generation time. A loaded file with the same path would be found earlier and win.
        if (m_large.isEmpty())
            m_large = makeLargeTestPdf(kLargeTestBytes);
        type = "application/pdf";
        body = m_large;
    } else {
        return std::nullopt;
    }
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse{405, {{"Allow", "GET, HEAD"}}, {}};
    return ok(type, body); // the connection leaves the body out for HEAD
}

QStringList DocumentLibrary::paths() const {
    QStringList out;
    for (const auto &[path, bytes] : m_files)
        out.append(encodePath(path));
    // Encoding changes the order, so the map's order isn't enough: "/ä" sorts after "/z" when
    // decoded, but as "/%C3%A4" before it.
    out.sort();
    return out;
}

// Splits before decoding, so an encoded slash shows up inside a segment, where it is refused
// instead of making a new level. Each segment is decoded once: "%252E" becomes the text "%2E", not
// a dot. "/" has one empty segment, the last, and comes back as "/".
std::optional<QString> decodeDocumentPath(const QByteArray &rawPath) {
    if (!rawPath.startsWith('/'))
        return std::nullopt;
    const QList<QByteArray> segments = rawPath.mid(1).split('/');
    QString path;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(segments[i]);
        if (decoded == "." || decoded == ".." || (decoded.isEmpty() && i != segments.size() - 1))
            return std::nullopt;
        for (char c : decoded) {
            // The cast is needed where char is signed: bytes of non-ASCII letters would be
            // negative there and count as control characters.
            if (c == '/' || c == '\\' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f)
                return std::nullopt;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(decoded);
        if (utf8.hasError())
            return std::nullopt;
        path += QLatin1Char('/') + text;
    }
    return path;
}

// Object number n sits at index n - 1 of the list, so the size of the list right after an append
// is the number of the object just added. Only content bytes count towards the minimum, so the
// file comes out somewhat larger. A minimum of 0 gives a document without pages.
QByteArray makeLargeTestPdf(qint64 minimumBytes) {
    // Objects 1 to 3 are the catalogue, the page tree and the font; each page adds its
    // content stream and the page itself.
    QList<QByteArray> objects = {{}, {}, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArrayList kids;
    qint64 total = 0;
    for (int page = 1; total < minimumBytes; ++page) {
        QByteArray content =
            "BT /F1 20 Tf 60 800 Td (Lasttest, Seite " + QByteArray::number(page) + ") Tj ET\n";
        content += "0.3 w\n";
        // A dense field of short strokes, one grey tone per row: about 130 KB a page.
        for (int row = 0; row < 150; ++row) {
            content += QByteArray::number((row * 7 + page * 13) % 100 / 100.0, 'f', 2) + " G\n";
            // Integer steps of 4.8 points: row 1 lands on 64 and row 149 on 775, below the heading
            // at 800. The last column starts at 524, so the strokes stay within the page width of
            // 595.
            const int y = 60 + row * 48 / 10;
            for (int col = 0; col < 45; ++col) {
                const int x = 40 + col * 11;
                const int dx = (row + col + page) % 9;
                content += QByteArray::number(x) + ' ' + QByteArray::number(y) + " m " +
                           QByteArray::number(x + dx) + ' ' + QByteArray::number(y + 4) + " l\n";
            }
            content += "S\n";
        }
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "endstream");
        // The size is read before this append, so it still names the content stream. On page 1
        // that is object 4; the page itself becomes object 5, which is what the next line adds to
        // the kids.
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                       QByteArray::number(objects.size()) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        kids.append(QByteArray::number(objects.size()) + " 0 R");
        total += content.size();
    }
    // The first two places were reserved at the start, because the page tree can be written only
    // when all pages are known, yet the pages already refer to it as object 2.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] =
        "<< /Type /Pages /Kids [" + kids.join(' ') + "] /Count " + QByteArray::number(kids.size()) + " >>";

    QByteArray out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QByteArray xref = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset has to be taken before the object is appended. PDF fixes each entry at 20
        // bytes, hence the ten padded digits and the space before the newline. The table has one
        // entry more than there are objects, for the free entry 0.
        xref += QByteArray::number(out.size()).rightJustified(10, '0') + " 00000 n \n";
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xrefOffset = out.size();
    out += xref;
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\n";
    out += "startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return out;
}

} // namespace velsim

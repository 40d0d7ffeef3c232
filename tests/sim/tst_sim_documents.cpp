// The maker's documents on the simulator's document host: every linked path answers a
// real PDF, paths decode as links write them, nothing outside the documents is reachable,
// and faults, HEAD and a port of their own work for documents as for the cloud.

#include "sim_test_client.h"
#include "sim_test_scenario.h"
#include "simulator.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using simtest::RawResponse;

namespace {

// The structure a PDF reader relies on, checked strictly (readers repair a broken
// cross-reference table silently, so loading alone would not show one): header, every
// table entry pointing at its object, stream lengths, trailer, startxref, %%EOF.
QString pdfProblem(const QByteArray &pdf) {
    // Each check relies on offsets the one before it has proved, so the order matters: startxref
    // gives the table, the table gives the object offsets and the place of the trailer. The result
    // names the first problem found; an empty string means none, and callers compare against that.
    if (!pdf.startsWith("%PDF-1."))
        return QStringLiteral("no %PDF- header");
    if (!pdf.trimmed().endsWith("%%EOF"))
        return QStringLiteral("does not end with %%EOF");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return QStringLiteral("no startxref");
    bool ok = false;
    // The 9 skips the word startxref itself. From "startxref\n1234\n%%EOF" the rest trims to
    // "1234\n%%EOF", and the first line of that gives 1234. A missing or non-numeric line leaves
    // ok false.
    const qsizetype xref = pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || !pdf.mid(xref).startsWith("xref"))
        return QStringLiteral("startxref does not point at the table");
    // The 5 skips "xref" and a line end of one byte. For "xref\n0 6\n" the section line reads "0
    // 6", so the table holds 6 entries starting at object 0. A two-byte line end here leaves the
    // section line empty and is reported as a table section problem.
    const qsizetype sectionEnd = pdf.indexOf('\n', xref + 5);
    const QList<QByteArray> section = pdf.mid(xref + 5, sectionEnd - xref - 5).trimmed().split(' ');
    const int count = section.value(1).toInt();
    // One section numbered from 0 is accepted. Entry 0 heads the list of free objects, so a table
    // with fewer than two entries could not describe a single real object.
    if (section.value(0) != "0" || count < 2)
        return QStringLiteral("table section");
    // An entry is exactly 20 bytes: 10 digits, a space, 5 digits, a space, the letter, and a line
    // end of two bytes. The loop below depends on that width, as it computes where entry i starts
    // instead of searching for it; entry 3 starts 60 bytes after the section line.
    static const QRegularExpression entry(QStringLiteral("^(\\d{10}) (\\d{5}) ([nf])(\\r\\n| \\n| \\r)$"));
    for (int i = 0; i < count; ++i) {
        const auto match = entry.match(QString::fromLatin1(pdf.mid(sectionEnd + 1 + i * 20, 20)));
        if (!match.hasMatch())
            return QStringLiteral("table entry %1").arg(i);
        // Free entries (f) carry no offset to follow. An entry in use must lead to the header of
        // the object with its own number: if entry 4 says 0000000321, the bytes at 321 must begin
        // "4 0 obj". Generation 0 is assumed for every object in use.
        if (match.captured(3) == QLatin1String("n") &&
            !pdf.mid(match.captured(1).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return QStringLiteral("table entry %1 misses its object").arg(i);
    }
    // What lies between the last table entry and startxref is the trailer. Its /Size has to agree
    // with the entry count that the table itself states.
    const QByteArray trailer = pdf.mid(sectionEnd + 1 + count * 20, startxref - sectionEnd - 1 - count * 20);
    if (!trailer.startsWith("trailer") || !trailer.contains("/Size " + QByteArray::number(count)) ||
        !trailer.contains("/Root "))
        return QStringLiteral("trailer");
    // This finds streams whose dictionary ends in a direct /Length number. Converting the PDF as
    // Latin-1 gives one character per byte, so the match positions are also byte offsets into pdf;
    // decoding as UTF-8 would shift them after the first binary byte.
    static const QRegularExpression stream(QStringLiteral("/Length (\\d+) >>\\r?\\nstream\\r?\\n"));
    auto it = stream.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto match = it.next();
        // If the match ends at byte 500 and /Length is 120, endstream must follow at 620, with at
        // most one line end before it. Twelve bytes are enough to hold the longest accepted form,
        // "\r\nendstream", which has 11.
        const QByteArray after = pdf.mid(match.capturedEnd() + match.captured(1).toLongLong(), 12);
        if (!after.startsWith("endstream") && !after.startsWith("\nendstream") &&
            !after.startsWith("\r\nendstream"))
            return QStringLiteral("stream at %1 has a wrong /Length").arg(match.capturedStart());
    }
    return {};
}

// A PDF that cannot be stored or loaded yields the default value, so pages == 0 is how callers see
// the failure.
struct Rendered {
    int pages = 0;
    QStringList firstPageLines;
};

// Loads the PDF with the reader the app uses and reads the text of its first page.
Rendered readPdf(const QByteArray &pdf) {
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    // Closing flushes the bytes to disk before the document opens the file by name. The file
    // itself stays until the QTemporaryFile is destroyed, which happens after the document
    // declared below it is gone.
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None)
        return {};
    Rendered out{document.pageCount(), {}};
    // Lines are trimmed so that a carriage return or padding from the text extraction does not
    // defeat the exact comparison with a title.
    for (const QString &line : document.getAllText(0).text().split(QLatin1Char('\n')))
        out.firstPageLines.append(line.trimmed());
    return out;
}

// Everything the server sends on one connection until it closes it.
QByteArray receiveUntilClosed(quint16 port, const QByteArray &request) {
    // A raw socket shows the bytes as sent, including any that do not belong to an answer. The
    // local event loop keeps other objects of this thread working while it waits, which a blocking
    // read would not.
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    // The time limit keeps a connection that stays open from hanging the test. It is not reported:
    // the caller then gets whatever arrived in 5 seconds, so a request should ask for the
    // connection to be closed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Picks up bytes that are still buffered when the loop ends.
    received += socket.readAll();
    return received;
}

// Lines passed in extra must bring their own line ends, as in "connection: close\r\n", because the
// "\r\n" appended after them is the blank line that ends the headers.
QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &extra = {}) {
    return method + ' ' + target + " HTTP/1.1\r\nhost: 127.0.0.1\r\n" + extra + "\r\n";
}

// Every simulator in this class starts from these options, with the simulated LAN switched off.
// Tests that need another folder or port change their own copy.
velsim::SimulatorOptions documentOptions() {
    velsim::SimulatorOptions options = simtest::testOptions();
    options.lan = false;
    return options;
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every row gets a
// fresh simulator and no fault or recorded request carries over. Tests with special options start
// a second, local simulator beside that one.
class TestSimDocuments : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkedPathsServeTheirDocument_data();
    void linkedPathsServeTheirDocument();
    void everyDocumentIsWellFormed();
    void largeTestDocument();
    void requestTargets_data();
    void requestTargets();
    void headTellsTheLengthAndLeavesTheBodyOut();
    void folderPagesLinkTheirDocuments();
    void nothingOutsideTheFolderIsReachable_data();
    void nothingOutsideTheFolderIsReachable();
    void faultsApplyToDocuments_data();
    void faultsApplyToDocuments();
    void documentPortOfTheirOwn();
    void missingFolderIsRefused();

private:
    // Owned by the fixture: created in init and deleted in cleanup, and valid for the time
    // between. The client is built anew on each call because the port belongs to the simulator of
    // the current row.
    velsim::Simulator *m_sim = nullptr;
    simtest::Client client() const { return {QHostAddress::LocalHost, m_sim->port()}; }
};

void TestSimDocuments::init() {
    m_sim = new velsim::Simulator;
    QString error;
    QVERIFY2(m_sim->start(documentOptions(), &error), qPrintable(error));
}

void TestSimDocuments::cleanup() {
    delete m_sim;
    m_sim = nullptr;
}

void TestSimDocuments::linkedPathsServeTheirDocument_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("title");
    // The app's links, written as it writes them, and the title each document must carry.
    const QList<std::pair<const char *, const char *>> links = {
        {"/Vel50/Vel50_Filterwechsel.pdf", "Filterwechsel Vel50"},
        {"/Vel50-QZ/Vel50QZ_Filterwechsel.pdf", "Filterwechsel Vel50-QZ"},
        {"/Vel50T/Vel50T_Filterwechsel.pdf", "Filterwechsel Vel50-T"},
        {"/Vel8090/Vel8090_Filterwechsel.pdf", "Filterwechsel Vel80/Vel90"},
        {"/Vel30/Vel30_Filterwechsel.pdf", "Filterwechsel Tornova"},
        {"/Vel20/Vel20_Filterwechsel.pdf", "Filterwechsel Vel20"},
        {"/Vel50Zubehoer/FilterVel50.pdf", "Datenblatt Filter Vel50"},
        {"/Vel50-QZZubehoer/FilterVel50-QZ.pdf", "Datenblatt Filter Vel50-QZ"},
        {"/Vel50TZubehoer/FilterVel50.pdf", "Datenblatt Filter Vel50-T"},
        {"/Vel8090Zubehoer/FilterVel8090.pdf", "Datenblatt Filter Vel80/Vel90"},
        {"/Vel30Zubehoer/Filter%20Vel30.pdf", "Datenblatt Filter Tornova"},
        {"/Vel20Zubehoer/Filter%20Vel20.pdf", "Datenblatt Filter Vel20"},
        {"/Vel30/Fehlermeldungen%20Vel30.pdf", "Fehlermeldungen Tornova"},
        {"/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf",
         "Fehlermeldungen Vel50, Vel80, Vel90"},
        {"/Vel20/Fehlermeldungen%20Vel20.pdf", "Fehlermeldungen Vel20"},
        {"/Impressum/Datenschutzerklaerung_Vel_Ventaro_App.pdf", "Datenschutzerklärung Vel Ventaro App"},
        {"/Ventaro/Pairing_Token_generieren.pdf", "Pairing Token generieren"},
    };
    // The path stays a byte array, so its %20 goes out unchanged. The title is decoded as UTF-8
    // because one of them contains an umlaut. The path also serves as the row name and shows up in
    // a failure.
    for (const auto &[path, title] : links)
        QTest::newRow(path) << QByteArray(path) << QString::fromUtf8(title);
}

void TestSimDocuments::linkedPathsServeTheirDocument() {
    QFETCH(QByteArray, path);
    QFETCH(QString, title);
    const RawResponse r = client().get(path);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/pdf"));
    QVERIFY(r.complete);
    QCOMPARE(r.header("Content-Length").toLongLong(), r.body.size());
    // The strict check comes before the reader, which could hide a damaged table by repairing it.
    QCOMPARE(pdfProblem(r.body), QString());
    const Rendered pdf = readPdf(r.body);
    QVERIFY(pdf.pages >= 1);
    // The title has to be a whole line of the first page. A page headed "Filterwechsel Vel50-QZ"
    // therefore does not pass for "Filterwechsel Vel50", which catches a document served under the
    // wrong path.
    QVERIFY2(pdf.firstPageLines.contains(title), qPrintable(pdf.firstPageLines.join(QLatin1Char('|'))));
}

void TestSimDocuments::everyDocumentIsWellFormed() {
    const QStringList paths = m_sim->documentPaths();
    // The list comes from the simulator, so a document added later is checked without touching
    // this test. The lower bound is the number of linked paths in the table above; it keeps an
    // empty or shortened list from passing unnoticed.
    QVERIFY(paths.size() >= 17);
    for (const QString &path : paths) {
        // The path goes into the request as listed, without encoding it here. A plain space would
        // break the request line, so documentPaths has to return paths in their percent-encoded
        // form.
        const RawResponse r = client().get(path.toLatin1());
        QVERIFY2(r.status == 200, qPrintable(path));
        QVERIFY2(pdfProblem(r.body).isEmpty(), qPrintable(path + QLatin1String(": ") + pdfProblem(r.body)));
        QVERIFY2(readPdf(r.body).pages >= 1, qPrintable(path));
    }
}

void TestSimDocuments::largeTestDocument() {
    const RawResponse r = client().get("/test/large-5mb.pdf");
    QCOMPARE(r.status, 200);
    QVERIFY(r.complete);
    // The size must lie from 5242880 bytes up to, but not including, 6291456.
    QVERIFY(r.body.size() >= 5 * 1024 * 1024 && r.body.size() < 6 * 1024 * 1024);
    QCOMPARE(pdfProblem(r.body), QString());
    QVERIFY(readPdf(r.body).pages > 10);
    // The same bytes again: it is made once.
    QCOMPARE(client().get("/test/large-5mb.pdf").body, r.body);
}

// Most of the 404 rows name a real document in a slightly wrong way, so a server that is too
// lenient with paths would answer 200 and fail the row.
void TestSimDocuments::requestTargets_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    // %46 is the letter F, so this decodes to the same name as the usual link.
    QTest::newRow("any byte may be encoded")
        << QByteArray("GET") << QByteArray("/Vel30Zubehoer/%46ilter%20Vel30.pdf") << 200;
    QTest::newRow("query ignored") << QByteArray("GET") << QByteArray("/Vel20/Vel20_Filterwechsel.pdf?v=2")
                                   << 200;
    // A plus stands for a space in form data, not in a path, where it is an ordinary character.
    QTest::newRow("plus is no space")
        << QByteArray("GET") << QByteArray("/Vel30Zubehoer/Filter+Vel30.pdf") << 404;
    // Decoding once turns %2520 into the literal text %20, and no file has that in its name. A
    // second decoding would make it a space and find the document.
    QTest::newRow("decoded once only")
        << QByteArray("GET") << QByteArray("/Vel30Zubehoer/Filter%2520Vel30.pdf") << 404;
    QTest::newRow("case matters") << QByteArray("GET") << QByteArray("/vel30/Vel30_Filterwechsel.pdf") << 404;
    QTest::newRow("unknown file") << QByteArray("GET") << QByteArray("/Vel30/Vel30_Filterwechsel.PDF") << 404;
    // An encoded slash is part of a segment and does not separate two. Decoding the whole path
    // before splitting it would find the document here.
    QTest::newRow("encoded slash") << QByteArray("GET") << QByteArray("/Vel30%2FVel30_Filterwechsel.pdf")
                                   << 404;
    // File systems usually treat a double slash as one, so a path passed straight to them would be
    // found.
    QTest::newRow("empty segment") << QByteArray("GET") << QByteArray("/Vel30//Vel30_Filterwechsel.pdf")
                                   << 404;
    // Resolved, this would lead to an existing document; the 404 shows that dot segments are
    // refused even when they stay inside the folder.
    QTest::newRow("dot segments") << QByteArray("GET")
                                  << QByteArray("/Vel20/../Vel30/Vel30_Filterwechsel.pdf") << 404;
    QTest::newRow("encoded dot segments")
        << QByteArray("GET") << QByteArray("/Vel20/%2e%2e/Vel30/Vel30_Filterwechsel.pdf") << 404;
    QTest::newRow("not UTF-8") << QByteArray("GET") << QByteArray("/Vel30/%ff.pdf") << 404;
    QTest::newRow("folder without slash") << QByteArray("GET") << QByteArray("/Vel30") << 404;
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/Vel30/Vel30_Filterwechsel.pdf") << 405;
    // Documents share the port with the cloud here. Without a token the API answers 401; a 404
    // would mean the document host had taken over its path.
    QTest::newRow("cloud API still answers") << QByteArray("GET") << QByteArray("/api/Snapshot/101") << 401;
}

void TestSimDocuments::requestTargets() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    const RawResponse r = client().send(simtest::buildRequest(method, target, {}, {}, {}));
    QCOMPARE(r.status, status);
    // The comparison works both ways: a 200 must carry a PDF, and an error answer must not.
    QCOMPARE(r.body.startsWith("%PDF-"), status == 200);
    if (status == 405)
        QCOMPARE(r.header("Allow"), QByteArray("GET, HEAD"));
}

void TestSimDocuments::headTellsTheLengthAndLeavesTheBodyOut() {
    const QByteArray path = "/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf";
    const QByteArray pdf = client().get(path).body;
    // Every byte array ends with an empty one, so without this check an empty document would let
    // the last comparison of this test pass whatever was received.
    QVERIFY(pdf.size() > 1000);
    // HEAD, then GET on the same connection: a body sent after the HEAD answer would
    // be read as the start of the next answer.
    const QByteArray received = receiveUntilClosed(
        m_sim->port(), request("HEAD", path) + request("GET", path, "connection: close\r\n"));
    // The header block is cut off before its blank line, so the last header in it has no line end.
    // That is why the length below is looked for without "\r\n", while the content type is
    // expected to have another header after it.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    const QByteArray head = received.left(headEnd);
    QVERIFY2(head.startsWith("HTTP/1.1 200 "), head.constData());
    QVERIFY(head.contains("Content-Type: application/pdf\r\n"));
    QVERIFY(head.contains("Content-Length: " + QByteArray::number(pdf.size())));
    // The 4 skips the blank line. If HEAD had sent the body too, this would start with %PDF-
    // instead of a status line.
    const QByteArray next = received.mid(headEnd + 4);
    QVERIFY2(next.startsWith("HTTP/1.1 200 "), next.left(40).constData());
    QVERIFY(next.endsWith(pdf));
}

void TestSimDocuments::folderPagesLinkTheirDocuments() {
    const RawResponse folder = client().get("/Vel30/");
    QCOMPARE(folder.status, 200);
    QCOMPARE(folder.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(QString::fromUtf8(folder.body)); it.hasNext();)
        links.append(it.next().captured(1));
    // Comparing the complete list fixes the order and the encoding of the links, and also shows
    // that the page holds no other link.
    QCOMPARE(links, QStringList({"/Vel30/Fehlermeldungen%20Vel30.pdf", "/Vel30/Vel30_Bedienungsanleitung.pdf",
                                 "/Vel30/Vel30_Filterwechsel.pdf"}));
    for (const QString &link : links)
        QCOMPARE(client().get(link.toLatin1()).status, 200);
    QVERIFY(client().get("/").body.contains("href=\"/Vel30/\""));
}

// The first row is the control: it proves that the folder is being served, so the 404 of the other
// rows is a refusal and not a server that finds nothing at all.
void TestSimDocuments::nothingOutsideTheFolderIsReachable_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::newRow("inside") << QByteArray("/sub/b.pdf") << 200;
    QTest::newRow("..") << QByteArray("/../secret.txt") << 404;
    QTest::newRow("%2e%2e") << QByteArray("/%2e%2e/secret.txt") << 404;
    QTest::newRow("%2E%2E") << QByteArray("/%2E%2E/secret.txt") << 404;
    QTest::newRow("from a subfolder") << QByteArray("/sub/../../secret.txt") << 404;
    QTest::newRow("encoded from a subfolder") << QByteArray("/sub/%2e%2e/%2e%2e/secret.txt") << 404;
    // Here the dots and the slash form one segment until it is decoded; only then does it read
    // "../secret.txt". A check made before decoding would miss it.
    QTest::newRow("..%2f") << QByteArray("/..%2fsecret.txt") << 404;
    QTest::newRow("%2e%2e%2f") << QByteArray("/%2e%2e%2fsecret.txt") << 404;
    QTest::newRow("backslash") << QByteArray("/..%5csecret.txt") << 404;
    // Decoded, %00 is a NUL byte. An interface that takes C strings would stop there and open
    // b.pdf.
    QTest::newRow("NUL") << QByteArray("/sub/b.pdf%00.txt") << 404;
    // These two paths look harmless as text. Only following the link shows that the target lies
    // outside the folder.
    QTest::newRow("link to a file outside") << QByteArray("/link.txt") << 404;
    QTest::newRow("link to a folder outside") << QByteArray("/up/secret.txt") << 404;
    QTest::newRow("hidden file") << QByteArray("/.hidden") << 404;
}

void TestSimDocuments::nothingOutsideTheFolderIsReachable() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    // root/secret.txt beside the served folder root/docs, which links to it.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("docs/sub")));
    // False when the file cannot be opened or is not written in full. The file closes when the
    // lambda returns, so its bytes are on disk before the simulator starts.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("secret.txt"), "GEHEIM"));
    QVERIFY(write(QStringLiteral("docs/sub/b.pdf"), "%PDF-1.4 b"));
    QVERIFY(write(QStringLiteral("docs/.hidden"), "GEHEIM"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret.txt")),
                        dir.filePath(QStringLiteral("docs/link.txt"))));
    // This link leads to the parent of the served folder, so it also forms a loop: docs/up/docs is
    // docs again. A listing that followed links would run in circles or publish the secret file.
    QVERIFY(QFile::link(root.path(), dir.filePath(QStringLiteral("docs/up"))));

    velsim::SimulatorOptions options = documentOptions();
    options.documentsDir = dir.filePath(QStringLiteral("docs"));
    velsim::Simulator sim;
    QString error;
    QVERIFY2(sim.start(options, &error), qPrintable(error));
    const RawResponse r = simtest::Client(QHostAddress::LocalHost, sim.port()).get(target);
    QCOMPARE(r.status, status);
    // The raw answer is searched, so the content may not leak through headers or an error page
    // either.
    QVERIFY(!r.raw.contains("GEHEIM"));
    // The listing has to agree with what can be fetched: neither the hidden file nor anything
    // behind the links appears.
    QCOMPARE(sim.documentPaths(), QStringList{"/sub/b.pdf"});
}

void TestSimDocuments::faultsApplyToDocuments_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("status"); // 0: no answer, the connection ends
    QTest::addColumn<int>("minMs");
    QTest::newRow("500") << QByteArray(R"({"path":"/Vel30Zubehoer/*","status":500,"times":1})") << 500 << 0;
    // The pattern contains %20, so it matches only if it is compared with the path before
    // decoding.
    QTest::newRow("404 by the path as sent")
        << QByteArray(R"({"path":"/Vel30Zubehoer/Filter%20Vel30.pdf","status":404,"times":1})") << 404 << 0;
    QTest::newRow("closed") << QByteArray(R"({"path":"/Vel30Zubehoer/*","drop":"close","times":1})") << 0
                            << 0;
    QTest::newRow("reset") << QByteArray(R"({"path":"/Vel30Zubehoer/*","drop":"reset","times":1})") << 0 << 0;
    // Never processed: over HTTP/1.1 the connection closes.
    QTest::newRow("refused") << QByteArray(R"({"path":"/Vel30Zubehoer/*","drop":"refuse","times":1})") << 0
                             << 0;
    QTest::newRow("GOAWAY unseen") << QByteArray(R"({"path":"/Vel30Zubehoer/*","drop":"goaway","times":1})")
                                   << 0 << 0;
    QTest::newRow("latency") << QByteArray(R"({"path":"/Vel30Zubehoer/*","latencyMs":300,"times":1})") << 200
                             << 300;
}

void TestSimDocuments::faultsApplyToDocuments() {
    QFETCH(QByteArray, fault);
    QFETCH(int, status);
    QFETCH(int, minMs);
    const simtest::Client c = client();
    QCOMPARE(c.post("/__sim/faults", fault).status, 200);
    // This request also shows that a fault for another path is not used up by it, since the fault
    // is still there for the next request.
    QCOMPARE(c.get("/Vel30/Vel30_Filterwechsel.pdf").status, 200); // another path is untouched
    QElapsedTimer clock;
    clock.start();
    const RawResponse hit = c.get("/Vel30Zubehoer/Filter%20Vel30.pdf");
    QCOMPARE(hit.status, status);
    // Only the lower bound is checked, as an upper one would depend on how busy the machine is.
    QVERIFY(clock.elapsed() >= minMs);
    if (status == 0) {
        // Not a single byte may arrive, and the end must come from the simulator rather than from
        // the client giving up.
        QVERIFY(hit.raw.isEmpty());
        QVERIFY(hit.closedByPeer);
    }
    // The fault was for one request.
    const RawResponse again = c.get("/Vel30Zubehoer/Filter%20Vel30.pdf");
    QCOMPARE(again.status, 200);
    QVERIFY(again.body.startsWith("%PDF-"));
}

void TestSimDocuments::documentPortOfTheirOwn() {
    velsim::SimulatorOptions options = documentOptions();
    // Port 0 asks for any free port, and documentPort() then tells which one it became. With the
    // option left alone, as in the other tests, documents and cloud answer on the same port.
    options.documentPort = 0;
    velsim::Simulator sim;
    QString error;
    QVERIFY2(sim.start(options, &error), qPrintable(error));
    QVERIFY(sim.documentPort() != 0 && sim.documentPort() != sim.port());
    QCOMPARE(sim.documentHost(), QStringLiteral("127.0.0.1:%1").arg(sim.documentPort()));
    const simtest::Client documents(QHostAddress::LocalHost, sim.documentPort());
    const simtest::Client cloud(QHostAddress::LocalHost, sim.port());
    const QByteArray path = "/Vel20/Fehlermeldungen%20Vel20.pdf";

    QCOMPARE(documents.get(path).status, 200);
    QCOMPARE(cloud.get(path).status, 404);
    QVERIFY(!cloud.login("a@test.example").isEmpty());
    // The same account has just logged in through the cloud port, so the 404 is due to the port
    // and not to the account.
    QCOMPARE(
        documents.post("/Account/Login", R"({"Email":"a@test.example","Password":"Lueften#2026"})").status,
        404);
    QCOMPARE(documents.get("/__sim/health").status, 404);
    QCOMPARE(cloud.get("/__sim/health").bodyJson()["documentPort"].get<int>(), int(sim.documentPort()));

    // Faults tell the two ports apart.
    QCOMPARE(cloud.post("/__sim/faults", R"({"server":"cloud","path":"/Vel20/*","status":500})").status, 200);
    QCOMPARE(documents.get(path).status, 200);
    // Control requests go to the cloud port because the document port does not answer them, as the
    // health check above shows.
    QCOMPARE(cloud.post("/__sim/faults", R"({"server":"documents","path":"/Vel20/*","status":503})").status,
             200);
    // Both faults match this path by now. Getting 503 and not 500 shows that the server field
    // decides between them.
    QCOMPARE(documents.get(path).status, 503);
    const QList<velsim::RecordedRequest> recorded = sim.requests();
    QVERIFY(!recorded.isEmpty());
    QCOMPARE(recorded.last().server, QStringLiteral("documents"));
    QCOMPARE(recorded.last().path, path);
}

void TestSimDocuments::missingFolderIsRefused() {
    velsim::SimulatorOptions options = documentOptions();
    options.documentsDir = QStringLiteral("/nonexistent/documents");
    velsim::Simulator sim;
    QString error;
    QVERIFY(!sim.start(options, &error));
    QVERIFY2(error.contains(QStringLiteral("/nonexistent/documents")), qPrintable(error));
    // A failed start must not leave a simulator behind that is partly running.
    QVERIFY(!sim.isRunning());
}

// Reading PDFs uses Qt's GUI classes, so this main creates a GUI application object instead of a
// core one.
QTEST_MAIN(TestSimDocuments)
#include "tst_sim_documents.moc"

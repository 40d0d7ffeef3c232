// The documents behind the information pages: every linked PDF is one the simulator
// serves; the PDF page's download with progress, its failures and its temporary file;
// and the service-contact change sent to a simulated unit.

#include "raw_http_server.h"
#include "sim_state_fixture.h"

#include "change_notifier/units_part.h"
#include "model/unit_types.h"
#include "platform/delay.h"
#include "platform/document_url.h"
#include "presenters/contact_installer_presenter.h"
#include "presenters/info_links.h"
#include "presenters/pdf_download.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace statetest;

namespace {

// 77 bytes that begin with the %PDF- signature. Other tests build on that length:
// progressFollowsTheBytes pads it to 30077 bytes, and closingDuringTheDownloadAbandonsIt expects
// it to stay below one percent of 100000.
QByteArray pdfBytes() {
    return "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
}

// Downloads and waits for the end; gives the final status.
PdfDownload::Status downloadTo(PdfDownload &download, const QString &url) {
    // A PdfDownload may be reused for several addresses, so setUrl has to leave the old final
    // status before it returns. Otherwise the wait below would end at once on the result of the
    // previous download.
    download.setUrl(url);
    (void)QTest::qWaitFor([&] { return download.status() != PdfDownload::Loading; }, 15000);
    // The wait's own result is dropped because the status tells the same: after 15 seconds without
    // an end this returns Loading, and the caller's comparison with Ready or Failed fails instead
    // of hanging.
    return download.status();
}

// Lists the downloads' temporary files by name prefix. It relies on initTestCase having pointed
// TMPDIR at the private directory; in a shared one, files of other processes could be counted too.
QStringList documentFiles() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("vel-dokument-*")}, QDir::Files);
}

} // namespace

// The document tests share one simulator, started once, while scripted answers such as slow, cut
// or redirected ones come from a RawHttpServer local to the test. The service-contact tests bring
// their own simulator inside SimFixture, so their faults go to f.sim and not to m_sim.
class TestInfoDocuments : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    velsim::Simulator m_sim;

    QString simUrl(const QString &path) const { return documentUrl("https", m_sim.documentHost(), path); }

private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        // Temporary files of the downloads land here, where the test can count them.
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
        // Proves that Qt really took over the variable, since the checks for leftover files would
        // otherwise look in the wrong place. The canonical path is compared because a temporary
        // directory may be reached through a symbolic link.
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
        velsim::SimulatorOptions options;
        options.lan = false;
        options.discoveryPort = freeUdpPort();
        options.logSink = [](const QString &) {};
        QString error;
        QVERIFY2(m_sim.start(options, &error), qPrintable(error));
    }

    // Runs before each test and each data row. A fault left from failuresAreToldInGerman would
    // otherwise also hit redirectsAreFollowedWithinLimits, which ends at the same Vel20 document.
    void init() { m_sim.clearFaults(); }

    // Every document an information page links to is one the maker's site (here the
    // simulator) serves; a typing error in a path shows up here.
    void everyLinkedDocumentIsServed() {
        const QString host = m_sim.documentHost();
        QStringList urls;
        for (const InfoSection &section : instructionSections(host)) {
            for (const InfoLink &link : section.links) {
                // Videos are left out, as they are not among the documents checked here. A link
                // marked as PDF is kept whatever its address contains.
                if (link.kind == LinkKind::Pdf || !link.url.contains(QStringLiteral("/videos/")))
                    urls << link.url;
            }
        }
        for (const char *identification : {"Vel30", "Vel20", "Vel-RT"})
            urls << deviceErrorListLink(QString::fromLatin1(identification), host).url;
        urls << velImprint(brandingImprint(AppLogo::vel), host).privacyLink.url;
        // The filter documents come from the state object, by model name.
        StateFixture f;
        for (const char *name : {"Vel50", "Vel50QZ", "Vel50T", "Vel80/90", "Vel-30", "Vel20"}) {
            // The kind stays the same for all six names, so the name is what varies from one pass
            // to the next. The unit has to be signed in and made current before the links are
            // asked for.
            UnitPtr u = makeVentilationUnit(VentilationUnitKind::Vel50);
            u->guid = 1;
            u->unitName = Variable(QString::fromLatin1(name), Parameter{1, 0});
            f.signInWith({u});
            f.core().setCurrentVentilationUnit(u);
            for (QString url :
                 {f.units().getLinkChangeFilterWebsite(), f.units().getLinkDataSheetWebsite()}) {
                QVERIFY(!url.isEmpty());
                // Moves the link to the simulator's host but keeps its scheme and path. The path
                // stays percent-encoded, because it is later compared as text with the list of
                // served paths.
                urls << documentUrl(QUrl(url).scheme(), host, QUrl(url).path(QUrl::FullyEncoded));
            }
        }
        // Guards against a list that silently shrinks, which would let the loop below pass with
        // little to check. The instruction pages give the first 6 + 3 + 6, the error lists 3, the
        // imprint 1, and six model names with two links each 12: 31 in all. A link added to a page
        // means adjusting this sum.
        QCOMPARE(urls.size(), 6 + 3 + 6 + 3 + 1 + 12);
        const QStringList served = m_sim.documentPaths();
        for (const QString &url : urls) {
            QVERIFY2(url.startsWith(QStringLiteral("http://") + host), qPrintable(url));
            const QString path = QUrl(url).path(QUrl::FullyEncoded);
            // A model folder ("/Vel30/") is a page listing the documents below it.
            const bool found = path.endsWith(QLatin1Char('/'))
                                   ? std::any_of(served.begin(), served.end(),
                                                 [&](const QString &file) { return file.startsWith(path); })
                                   : served.contains(path);
            QVERIFY2(found, qPrintable(path + " is not served"));
        }
    }

    void servedDocumentIsDownloaded() {
        QString localPath;
        {
            // The inner block stands for the open page: leaving it closes the file handle and then
            // destroys the download, which has to delete its file. The path is kept outside so
            // that it can still be checked afterwards.
            PdfDownload download;
            QCOMPARE(downloadTo(download, simUrl("/test/large-5mb.pdf")), PdfDownload::Ready);
            QVERIFY(download.bytesReceived() >= qint64(5 * 1024 * 1024));
            QCOMPARE(download.bytesTotal(), download.bytesReceived());
            QCOMPARE(download.progress(), 1.0);
            localPath = download.localFile().toLocalFile();
            QFile file(localPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.size(), download.bytesReceived());
            QVERIFY(file.read(5).startsWith("%PDF-"));
        }
        // The page closed: its file is gone.
        QVERIFY(!QFile::exists(localPath));
        QVERIFY(documentFiles().isEmpty());
    }

    // Progress follows the bytes as they arrive; unknown while the size is unknown.
    void progressFollowsTheBytes_data() {
        QTest::addColumn<bool>("sizeKnown");
        QTest::newRow("content-length") << true;
        QTest::newRow("no length") << false;
    }
    void progressFollowsTheBytes() {
        QFETCH(bool, sizeKnown);
        const QByteArray body = pdfBytes() + QByteArray(30000, ' ');
        QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (sizeKnown)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        RawHttpServer server;
        // Three pieces of 10000, 10000 and 10077 bytes, with pauses so that each can arrive and be
        // reported separately. Without a Content-Length the final close is what marks the end of
        // the body.
        server.setDefault({RawHttpServer::send(head + "\r\n" + body.left(10000)), RawHttpServer::delay(100),
                           RawHttpServer::send(body.mid(10000, 10000)), RawHttpServer::delay(100),
                           RawHttpServer::send(body.mid(20000)), RawHttpServer::close()});
        PdfDownload download;
        QList<double> progress;
        QList<qint64> received;
        // Both lists grow in the same call, so an index found in one is valid in the other; the
        // lookups below depend on that.
        connect(&download, &PdfDownload::progressChanged, this, [&] {
            progress << download.progress();
            received << download.bytesReceived();
        });
        QCOMPARE(downloadTo(download, server.baseUrl() + "/doc.pdf"), PdfDownload::Ready);
        QVERIFY(received.contains(10000) && received.contains(20000));
        QVERIFY(std::is_sorted(received.begin(), received.end()));
        QCOMPARE(download.bytesReceived(), qint64(body.size()));
        // The last report is 1.0 even when the size was never announced, because the end of the
        // download settles it.
        QCOMPARE(progress.last(), 1.0);
        if (sizeKnown) {
            QVERIFY(std::is_sorted(progress.begin(), progress.end()));
            // With a known size the first piece gives 10000 / 30077, about 0.33.
            QCOMPARE(progress[received.indexOf(10000)], 10000.0 / body.size());
        } else {
            // -1.0 stands for unknown progress, as opposed to 0, which would mean that nothing has
            // arrived.
            QCOMPARE(progress[received.indexOf(20000)], -1.0);
        }
    }

    void failuresAreToldInGerman_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status"); // fault status; 0: none
        QTest::addColumn<int>("drop");   // velsim::DropMode
        QTest::addColumn<QString>("text");
        // Neither a status nor a drop is set here, so no fault is added and the simulator's own
        // 404 is what gets reported.
        QTest::newRow("not on the site") << "/Vel30/fehlt.pdf" << 0 << 0 << PdfDownload::httpStatusText(404);
        QTest::newRow("server error")
            << "/Vel20/Fehlermeldungen%20Vel20.pdf" << 503 << 0 << PdfDownload::httpStatusText(503);
        QTest::newRow("connection reset")
            << "/Vel20/Fehlermeldungen%20Vel20.pdf" << 0 << int(velsim::DropMode::Reset)
            << PdfDownload::connectionFailureText();
        // The folder address is answered with a page and not an error, so the refusal has to come
        // from looking at the content.
        QTest::newRow("an HTML page instead of a PDF") << "/Vel30/" << 0 << 0 << PdfDownload::notPdfText();
    }
    void failuresAreToldInGerman() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(int, drop);
        QFETCH(QString, text);
        if (status || drop) {
            velsim::Fault fault;
            fault.pathPattern = path;
            // A zero must not be written over the default status, or the row with the reset
            // connection would also force a status of 0.
            if (status)
                fault.httpStatus = status;
            fault.drop = velsim::DropMode(drop);
            m_sim.addFault(fault);
        }
        PdfDownload download;
        QCOMPARE(downloadTo(download, simUrl(path)), PdfDownload::Failed);
        QCOMPARE(download.errorText(), text);
        // A failed download offers no file to a viewer and leaves none behind on disk.
        QVERIFY(download.localFile().isEmpty());
        QVERIFY(documentFiles().isEmpty());
    }

    void unreachableHostAndBadAddresses() {
        // The system picks a free port for the probe, and closing the probe at the end of the
        // block leaves a port where nobody listens. The connection is then refused at once instead
        // of running into a timeout.
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        {
            PdfDownload download;
            QCOMPARE(downloadTo(download, QStringLiteral("http://127.0.0.1:%1/a.pdf").arg(closedPort)),
                     PdfDownload::Failed);
            QCOMPARE(download.errorText(), PdfDownload::connectionFailureText());
        }
        // One text without a scheme, one foreign scheme and one local file: all three are rejected
        // as addresses, with a different text from that of a failed connection.
        for (const char *bad : {"nicht eine Adresse", "ftp://127.0.0.1/a.pdf", "file:///etc/passwd"}) {
            PdfDownload download;
            QCOMPARE(downloadTo(download, QString::fromLatin1(bad)), PdfDownload::Failed);
            QCOMPARE(download.errorText(), PdfDownload::invalidAddressText());
        }
    }

    // Sites move documents: a redirect is followed, within reason, to http(s) only.
    void redirectsAreFollowedWithinLimits() {
        RawHttpServer server;
        const QString target = m_sim.baseUrl().toString() + "/Vel20/Fehlermeldungen%20Vel20.pdf";
        // /relative.pdf takes two hops, first to /moved.pdf on this server and from there by an
        // absolute address to the simulator. Any path not named here, such as /ftp.pdf, is sent on
        // to an ftp address.
        server.setHandler([&](const RawHttpServer::Request &request) {
            if (request.target == "/moved.pdf")
                return RawHttpServer::reply(301, "", {"Location: " + target.toUtf8()});
            if (request.target == "/relative.pdf")
                return RawHttpServer::reply(302, "", {"Location: /moved.pdf"});
            if (request.target == "/loop.pdf")
                return RawHttpServer::reply(302, "", {"Location: /loop.pdf"});
            return RawHttpServer::reply(307, "", {"Location: ftp://127.0.0.1/a.pdf"});
        });
        PdfDownload download;
        QCOMPARE(downloadTo(download, server.baseUrl() + "/relative.pdf"), PdfDownload::Ready);
        QVERIFY(download.bytesReceived() > 0);
        QCOMPARE(downloadTo(download, server.baseUrl() + "/loop.pdf"), PdfDownload::Failed);
        // A redirect that is not followed is reported with its own status: 302 for the endless
        // loop, and 307 below for the forbidden scheme.
        QCOMPARE(download.errorText(), PdfDownload::httpStatusText(302));
        QCOMPARE(downloadTo(download, server.baseUrl() + "/ftp.pdf"), PdfDownload::Failed);
        QCOMPARE(download.errorText(), PdfDownload::httpStatusText(307));
    }

    // A page closed during the download lets the connection go and leaves no file.
    void closingDuringTheDownloadAbandonsIt() {
        RawHttpServer server;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        // Announces 100000 bytes, sends 77 and then stays silent with the connection open. The
        // download therefore hangs in Loading, and the close awaited below can come only from the
        // client.
        server.setDefault({RawHttpServer::send(head + pdfBytes()), RawHttpServer::keepOpen()});
        auto download = std::make_unique<PdfDownload>();
        download->setUrl(server.baseUrl() + "/slow.pdf");
        QTRY_VERIFY(download->bytesReceived() > 0);
        QCOMPARE(download->status(), PdfDownload::Loading);
        QCOMPARE(download->bytesTotal(), qint64(100000));
        // 77 of 100000 bytes is 0.00077: above zero, yet far below one percent.
        QVERIFY(download->progress() > 0 && download->progress() < 0.01);
        download.reset();
        QVERIFY(server.waitForPeerClosed(1));
        QVERIFY(documentFiles().isEmpty());
    }

    // A stream that ends before its length is a broken connection, not a document.
    void truncatedDocumentFails() {
        RawHttpServer server;
        // Here the announced length makes the early close an error; in the "no length" row of
        // progressFollowsTheBytes the same close is the regular end.
        server.setDefault(
            {RawHttpServer::send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + pdfBytes()),
             RawHttpServer::close()});
        PdfDownload download;
        QCOMPARE(downloadTo(download, server.baseUrl() + "/cut.pdf"), PdfDownload::Failed);
        QCOMPARE(download.errorText(), PdfDownload::connectionFailureText());
    }

    void retryAfterFailureAndUnreadableFile() {
        velsim::Fault once;
        once.pathPattern = QStringLiteral("/Vel20/Vel20_Filterwechsel.pdf");
        once.httpStatus = 500;
        // The fault is used up by the first request, so the retry of the same address gets the
        // real document.
        once.times = 1;
        m_sim.addFault(once);
        PdfDownload download;
        QSignalSpy status(&download, &PdfDownload::statusChanged);
        QCOMPARE(downloadTo(download, simUrl("/Vel20/Vel20_Filterwechsel.pdf")), PdfDownload::Failed);
        download.retry();
        // retry() must switch to Loading and clear the old error before it returns; the page would
        // otherwise still show the failure while the new download runs.
        QCOMPARE(download.status(), PdfDownload::Loading);
        QVERIFY(download.errorText().isEmpty());
        QTRY_COMPARE(download.status(), PdfDownload::Ready);
        const QString path = download.localFile().toLocalFile();
        QVERIFY(QFile::exists(path));
        // The viewer could not read it: the page tells so and the file goes.
        download.reportUnreadable();
        QCOMPARE(download.status(), PdfDownload::Failed);
        QCOMPARE(download.errorText(), PdfDownload::unreadableText());
        QVERIFY(!QFile::exists(path));
    }

    // The service contact goes to the unit as a command; the page shows the new text
    // once the unit applied it, and an unchanged text sends nothing.
    void serviceContactChangeReachesTheUnit() {
        // Shortens the app's delays to a tenth. The scale outlives this test, and a failed QVERIFY
        // returns early, so a scope guard puts it back on each way out.
        setDelayScale(0.1);
        const auto restore = qScopeGuard([] { setDelayScale(1.0); });
        SimFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QVERIFY(f.core().currentVentilationUnit());
        ContactInstallerPresenter presenter;
        presenter.setProvider(f.provider);
        // Attached after the units have loaded, so that status changes from loading them are not
        // counted.
        QSignalSpy loading(f.provider, &ChangeProvider::statusChanged);

        waitForTask(presenter.apply(ContactInstallerPresenter::Email, QStringLiteral("büro@huber.example")));
        QCOMPARE(presenter.value(ContactInstallerPresenter::Email), QStringLiteral("büro@huber.example"));
        // Reads the value from the simulated unit itself, since the presenter alone could show a
        // text that never arrived. The umlaut also checks the encoding along the way.
        const auto stored = f.sim.unitParameter(31, QStringLiteral("ServiceKontaktEmail"));
        QVERIFY(stored && stored->get<std::string>() == "büro@huber.example");
        // At least two changes: into loading and back out of it.
        QVERIFY(loading.size() >= 2);
        QVERIFY(!f.core().isLoading());

        // Counts the commands sent and leaves out the requests that ask for a command's status,
        // whose number depends on timing.
        const auto commands = [&] {
            int n = 0;
            for (const auto &request : f.sim.requests())
                n += request.path.startsWith("/api/Command/") &&
                     !request.path.startsWith("/api/Command/Status");
            return n;
        };
        // Comparing with the count so far keeps the test independent of how many requests the
        // first change took.
        const int sent = commands();
        waitForTask(presenter.apply(ContactInstallerPresenter::Email, QStringLiteral("büro@huber.example")));
        QCOMPARE(commands(), sent);
    }

    // A failed command is shown once; the row keeps the stored text.
    void failedServiceContactChangeKeepsTheStoredText() {
        SimFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        ContactInstallerPresenter presenter;
        presenter.setProvider(f.provider);
        const QString before = presenter.value(ContactInstallerPresenter::ServiceContact);
        velsim::Fault failed;
        failed.pathPattern = QStringLiteral("/api/Command/*");
        failed.forceCommandStatus = true;
        failed.commandStatus = 4;
        failed.commandStatusMessage = QStringLiteral("PARA_ACCESS_RES_StringIsEnd");
        failed.commandImmediate = true;
        f.sim.addFault(failed);
        // Runs in the background because the task stays open until the dialog is answered; waiting
        // for it here would never reach the button press below.
        Background run(
            presenter.apply(ContactInstallerPresenter::ServiceContact, QStringLiteral("Neuer Kontakt")));
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        // While the dialog is open the change must not count as finished: either the status is
        // still loading or the task is still running.
        QVERIFY(f.core().isLoading() || !run.done());
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(run.done());
        QVERIFY(!f.core().isLoading());
        QCOMPARE(presenter.value(ContactInstallerPresenter::ServiceContact), before);
    }
};

// Starts a QCoreApplication without a GUI, so the tests need no display. The moc include after it
// is required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestInfoDocuments)
#include "tst_info_documents.moc"

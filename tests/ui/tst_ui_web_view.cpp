// The PDF page in the real app: a document served by the simulator is downloaded and
// shown; Ctrl + wheel zooms by 0.1 per notch within the viewer's limits and the plain
// wheel scrolls; documents that cannot be loaded are explained in the page; closing the
// page removes the downloaded file.

#include "page_interaction.h"
#include "raw_http_server.h"
#include "test_app.h"

#include <QApplication>
#include <QQmlProperty>

using namespace uitest;

class TestUiWebView : public QObject {
    Q_OBJECT

    TestApp m_app;

    QQuickWindow &window() { return m_app.quick(); }
    Navigator &navigator() { return m_app.navigator(); }
    QString docUrl(const QString &path) const { return m_app.docUrl(path); }

    // Opens the PDF page over the manuals page and gives the page item.
    QQuickItem *openPdf(const QString &url, const QString &title) {
        m_app.open("/InstructionPage");
        navigator().push("WebViewPage", QVariantMap{{"url", url}, {"title", title}});
        QQuickItem *page = nullptr;
        (void)QTest::qWaitFor([&] { return (page = itemNamed(window(), "webViewPage")) != nullptr; }, 5000);
        // The page slides in over the list.
        if (!m_app.window().settle())
            qWarning("the PDF page did not settle");
        return page;
    }

    static QObject *part(QQuickItem *page, const char *name) { return page->findChild<QObject *>(name); }
    static double zoomOf(QQuickItem *page) { return part(page, "pdfZoom")->property("zoom").toDouble(); }

    // The viewer's scrolling part (a TableView, which is a Flickable).
    QQuickItem *pages() {
        const QList<QQuickItem *> tables = findItems(
            itemNamed(window(), "pdfViewer"), [](QQuickItem *i) { return i->inherits("QQuickTableView"); });
        return tables.value(0);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_app.start({.commandDelayMs = 100, .documents = true, .recordUrls = true}));
        m_app.signIn();
    }

    void servedDocumentIsShown() {
        QQuickItem *page = openPdf(docUrl("/Vel30/Vel30_Filterwechsel.pdf"), "Filterwechsel Tornova");
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("firstPageShown").toBool(), 10000);
        QVERIFY(m_app.window().visibleTexts().contains("Filterwechsel Tornova"));
        QCOMPARE(part(page, "pdfDownload")->property("errorText").toString(), QString());
        // The keyboard is the page's once it is on screen.
        QTRY_VERIFY(page->hasActiveFocus());
        m_app.window().saveScreen("pdf_page");
    }

    void ctrlWheelZoomsAndPlainWheelScrolls() {
        QQuickItem *page = openPdf(docUrl("/Vel50/Vel50_Bedienungsanleitung.pdf"), "Anleitung");
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("firstPageShown").toBool(), 10000);
        QQuickItem *viewer = itemNamed(window(), "pdfViewer");
        const QPoint over = centreOf(viewer);
        QCOMPARE(zoomOf(page), 1.0);

        for (int i = 0; i < 3; ++i)
            QVERIFY(turnWheel(window(), over, 120, Qt::ControlModifier));
        QCOMPARE(zoomOf(page), 1.3);
        QTRY_COMPARE(viewer->property("renderScale").toDouble(), 1.3);
        QVERIFY(turnWheel(window(), over, -120, Qt::ControlModifier));
        QVERIFY(turnWheel(window(), over, -120, Qt::ControlModifier));
        QCOMPARE(zoomOf(page), 1.1);
        QTRY_COMPARE(viewer->property("renderScale").toDouble(), 1.1);
        QVERIFY(m_app.window().settle());
        m_app.window().saveScreen("pdf_page_zoomed");

        // Without Ctrl the wheel scrolls the document and leaves the zoom alone.
        QQuickItem *table = pages();
        QVERIFY(table);
        const qreal top = table->property("contentY").toReal();
        turnWheel(window(), over, -360);
        QTRY_VERIFY(table->property("contentY").toReal() > top);
        QCOMPARE(zoomOf(page), 1.1);

        // Ctrl held down on the keyboard zooms with a plain wheel until it is released.
        QTRY_VERIFY(page->hasActiveFocus());
        QTest::keyPress(&window(), Qt::Key_Control, Qt::ControlModifier);
        turnWheel(window(), over, -120);
        QCOMPARE(zoomOf(page), 1.0);
        QTest::keyRelease(&window(), Qt::Key_Control, Qt::NoModifier);
        turnWheel(window(), over, -120);
        QCOMPARE(zoomOf(page), 1.0);

        // The viewer's lower limit holds however far the wheel turns.
        for (int i = 0; i < 12; ++i)
            turnWheel(window(), over, -120, Qt::ControlModifier);
        QCOMPARE(zoomOf(page), 0.1);
        QTRY_COMPARE(viewer->property("renderScale").toDouble(), 0.1);
        QVERIFY(m_app.window().settle());
        m_app.window().saveScreen("pdf_page_smallest");
        turnWheel(window(), over, 120, Qt::ControlModifier);
        QCOMPARE(zoomOf(page), 0.2);
    }

    void failingDocumentIsExplainedInThePage() {
        velsim::Fault fault;
        fault.pathPattern = "/Vel20/Vel20_Filterwechsel.pdf";
        fault.httpStatus = 500;
        const int id = m_app.sim.addFault(fault);
        QQuickItem *page = openPdf(docUrl("/Vel20/Vel20_Filterwechsel.pdf"), "Filterwechsel Vel20");
        QVERIFY(page);
        QTRY_VERIFY(m_app.window().visibleTexts().contains("Das Dokument kann nicht angezeigt werden."));
        QVERIFY(m_app.window().visibleTexts().contains(
            "Das Dokument konnte nicht geladen werden: Der Server antwortete mit dem HTTP-Status 500."));
        QVERIFY(!itemNamed(window(), "pdfViewer")->isVisible());
        m_app.window().saveScreen("pdf_page_failed");

        // Once the site answers again, "Erneut versuchen" shows the document.
        m_app.sim.removeFault(id);
        QVERIFY(clickText(window(), "Erneut versuchen"));
        QTRY_VERIFY_WITH_TIMEOUT(page->property("firstPageShown").toBool(), 10000);
        QVERIFY(!m_app.window().visibleTexts().contains("Das Dokument kann nicht angezeigt werden."));
    }

    // While the document comes, the page shows how far the download is.
    void progressIsShownWhileLoading() {
        RawHttpServer server;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n";
        server.setDefault({RawHttpServer::send(head + "%PDF-1.4\n" + QByteArray(786432 - 9, ' ')),
                           RawHttpServer::keepOpen()});
        QQuickItem *page = openPdf(server.baseUrl() + "/langsam.pdf", "Langsam");
        QVERIFY(page);
        QTRY_VERIFY(m_app.window().visibleTexts().contains("0,8 von 2,0 MB"));
        QVERIFY(m_app.window().visibleTexts().contains("Dokument wird geladen..."));
        m_app.window().saveScreen("pdf_page_loading");
        // Leaving the page ends the download.
        QVERIFY(navigator().maybePop());
        QVERIFY(server.waitForPeerClosed(1));
    }

    // A file that starts like a PDF but is none: the viewer cannot read it.
    void damagedDocumentIsExplainedInThePage() {
        RawHttpServer server;
        server.setDefault(RawHttpServer::reply(200, "%PDF-1.4\nnothing of a document here\n"));
        QQuickItem *page = openPdf(server.baseUrl() + "/kaputt.pdf", "Kaputt");
        QVERIFY(page);
        QTRY_VERIFY(m_app.window().visibleTexts().contains(
            "Das Dokument ist beschädigt und kann nicht angezeigt werden."));
    }

    void closingThePageRemovesTheDocument() {
        QQuickItem *page = openPdf(docUrl("/Vel20/Fehlermeldungen%20Vel20.pdf"), "Fehlermeldungen Vel20");
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("firstPageShown").toBool(), 10000);
        const QString file = part(page, "pdfDownload")->property("localFile").toUrl().toLocalFile();
        QVERIFY(QFile::exists(file));
        QVERIFY(navigator().maybePop());
        QTRY_VERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestUiWebView)
#include "tst_ui_web_view.moc"

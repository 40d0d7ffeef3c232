// The app starts in a window: the waiting page first, with the branding's sky and logo.

#include "test_app.h"

#include "foundation/branding.h"
#include "navigation/vel_info_dialogs.h"

#include <QApplication>
#include <QLoggingCategory>

namespace {

// Every message the app logs while a test runs: category and text.
QList<QPair<QString, QString>> logged;
QtMessageHandler testHandler = nullptr;
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    logged << qMakePair(QString::fromLatin1(context.category ? context.category : ""), text);
    testHandler(type, context, text);
}

} // namespace

class TestUiStartup : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheWaitingPage() {
        // Plain http and no waiting: the test looks at the first frame.
        uitest::TestApp app;
        QVERIFY(app.startSimulator(
            {.transport = testca::Transport::Http1, .commandDelayMs = 700, .settle = false}));

        // The waiting page is the first page: it starts the sign-in, and says so only in the
        // debug log, which is silent unless enabled.
        testHandler = qInstallMessageHandler(recordMessage);
        auto restore = qScopeGuard([] { qInstallMessageHandler(testHandler); });
        const auto saidSo = [] {
            return std::count(logged.cbegin(), logged.cend(),
                              qMakePair(QStringLiteral("vel.ui"), QStringLiteral("handleNavigation")));
        };
        QVERIFY(app.startApp());
        uitest::AppWindow &window = app.window();
        window.saveScreen(QStringLiteral("startup_first_frame"));
        // Nobody is remembered: the entry page takes over.
        QVERIFY(window.waitForPage(QStringLiteral("/LoginRegisterPage")));
        QCOMPARE(saidSo(), 0);
        for (const auto &[category, text] : std::as_const(logged))
            QVERIFY2(category != QLatin1String("qml") && category != QLatin1String("js"), qPrintable(text));
        QLoggingCategory::setFilterRules(QStringLiteral("vel.ui.debug=true"));
        window.navigator().pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
        QVERIFY(window.waitForPage(QStringLiteral("/LoginRegisterPage")));
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(saidSo(), 1);

        // A message dialog over the page: neither a click outside nor the back action
        // closes it; its button does.
        bool pressed = false;
        window.dialogs().showCustomOkDialog(
            QStringLiteral("Fehler"), QStringLiteral("Anfrage war nicht erfolgreich. Http Status Code: 503"),
            [&] {
                pressed = true;
                window.navigator().pop();
            });
        QTRY_VERIFY(!window.visibleTexts().filter(QStringLiteral("Anfrage war nicht")).isEmpty());
        window.saveScreen(QStringLiteral("dialog_ok"));
        QTest::mouseClick(&window.window(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClick(&window.window(), Qt::Key_Escape);
        QTest::qWait(100);                       // a short wait: neither may close the dialog
        QCOMPARE(window.navigator().depth(), 2); // the entry page and the dialog
        QVERIFY(!pressed);
        QCOMPARE(window.shownDialogText(),
                 QStringLiteral("Anfrage war nicht erfolgreich. Http Status Code: 503"));
        QTest::keyClick(&window.window(), Qt::Key_Return);
        QTRY_VERIFY(pressed);
        QTRY_COMPARE(window.navigator().depth(), 1);
        QTRY_VERIFY(window.visibleTexts().filter(QStringLiteral("Anfrage war nicht")).isEmpty());
        QTRY_VERIFY(!window.dialogShown());

        // The firmware dialog shows the branding's service contact as links.
        VelFirmwareUpdateIsNecessary::show(window.dialogs(), getCorrectServiceTelephone(),
                                           getCorrectServiceEmail());
        QTRY_VERIFY(window.visibleTexts().contains(QStringLiteral("Firmware Update notwendig")));
        QVERIFY(window.visibleTexts().contains(getCorrectServiceTelephone()));
        window.saveScreen(QStringLiteral("dialog_firmware_update"));
        window.dialogs().topDialog()->press(0);
        QTRY_COMPARE(window.navigator().depth(), 1);
    }
};

QTEST_MAIN(TestUiStartup)
#include "tst_ui_startup.moc"

// The host window on Qt windows with the Qt Quick engine and the stand-in app module, at
// a device pixel ratio of 1.5 (144 DPI).

#include "engine_host_window.h"
#include "engine_interface.h"
#include "linux_platform.h"
#include "qt_quick_engine.h"
#include "stub_app.h"

#include <QApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace velhost;

namespace {

// Runs EngineHostWindow on real Qt windows with LinuxPlatform and QtQuickEngine, first with an app
// module that loads and then with folders whose module cannot be used. Hosted ties platform,
// engine and window together, and a test makes its own, so what the tests share is the app folder
// that initTestCase fills. The accessors go through the window object, so create() has to come
// first. The window is declared last and therefore destroyed before the engine and platform it was
// given.
struct Hosted {
    LinuxPlatform platform{{"vel_ventaro_v2"}};
    QtQuickEngine engine;
    std::unique_ptr<EngineHostWindow> window;

    bool create(const QString &dataDirectory, std::vector<std::string> arguments) {
        HostProject project = HostProject::forDirectory(dataDirectory.toStdString());
        project.arguments = std::move(arguments);
        window = std::make_unique<EngineHostWindow>(platform, engine, project);
        return window->create("Vel Ventaro", {10, 10}, {1280, 720});
    }
    QWindow *main() const { return static_cast<QWindow *>(window->handle()); }
    QQuickWindow *view() const { return static_cast<QQuickWindow *>(window->childContent()); }
    // Takes the content item's first child as the module's root and gives null when there is none.
    // view() must not be null here, so check it first.
    QQuickItem *root() const {
        const auto children = view()->contentItem()->childItems();
        return children.isEmpty() ? nullptr : children.front();
    }
};

// What the code under test writes to the standard error stream (file descriptor 2).
class StderrFile {
public:
    StderrFile() {
        // Text buffered earlier must leave for the old target now, or it would end up in the
        // captured file.
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    ~StderrFile() { restore(); }
    // Ends the capture: output written after this call goes to the original stream again.
    QString text() {
        restore();
        // Descriptor 2 was duplicated from file_ and shares its offset, which stands behind the
        // last write; without the rewind nothing would be read.
        std::rewind(file_);
        QByteArray bytes;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_))
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    void restore() {
        // A negative saved_ means the stream is already back, so the destructor does nothing after
        // text().
        if (saved_ < 0)
            return;
        // Flushed while descriptor 2 still leads to the file; later the buffered text would miss
        // the capture.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    FILE *file_ = nullptr;
};

} // namespace

class TestHostEngine : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    QString data_;

private slots:
    void initTestCase() {
        QVERIFY(temp_.isValid());
        data_ = temp_.filePath("data");
        QVERIFY(test::copyStubApp(data_));
        // The sizes expected below hold at this ratio alone, so a screen with a scale of its own
        // fails here and not in the middle of a test.
        QCOMPARE(qApp->primaryScreen()->devicePixelRatio(), 1.5);
    }

    void loadsTheAppAndShowsAfterTheFirstFrame() {
        Hosted hosted;
        // The literal is split because c is a hex digit and would be read as part of the escape
        // before it.
        QVERIFY(hosted.create(data_, {"--base-url", "http://127.0.0.1:8480",
                                      "K\xC3\xBC"
                                      "che"}));
        QWindow *main = hosted.main();
        QCOMPARE(main->title(), QStringLiteral("Vel Ventaro"));
        QVERIFY(!main->isVisible());
        // 1280 x 720 logical pixels at (10, 10), 1920 x 1080 physical at 144 DPI.
        QCOMPARE(hosted.engine.dpiForMonitor(main->screen()), 144u);
        QCOMPARE(main->geometry(), QRect(10, 10, 1280, 720));
        QCOMPARE(hosted.platform.clientRect(main), (Rect{0, 0, 1920, 1080}));
        // The minimum is 800 x 600 physical pixels: 800 / 1.5 = 533.3, cut to 533, and 600 / 1.5 =
        // 400.
        QCOMPARE(main->minimumSize(), QSize(533, 400));

        // The view is the main window's child and the module's root fills it.
        QQuickWindow *view = hosted.view();
        QVERIFY(view);
        QCOMPARE(view->parent(), main);
        QCOMPARE(view->geometry(), QRect(0, 0, 1280, 720));
        QQuickItem *root = hosted.root();
        QVERIFY(root);
        QCOMPARE(root->property("arguments").toStringList(),
                 QStringList({"--base-url", "http://127.0.0.1:8480", QStringLiteral("Küche")}));
        QCOMPARE(root->size(), QSizeF(1280, 720));

        // Starts as true so that the check below fails unless a frame really recorded a hidden
        // window.
        bool visibleAtFirstFrame = true;
        bool framed = false;
        connect(view, &QQuickWindow::frameSwapped, this, [&] {
            if (!framed)
                visibleAtFirstFrame = main->isVisible();
            framed = true;
        });
        QTRY_VERIFY(main->isVisible());
        QVERIFY(framed);
        QVERIFY(!visibleAtFirstFrame);

        // The view follows the window's size.
        main->resize(1000, 700);
        QTRY_COMPARE(view->size(), QSize(1000, 700));
        QCOMPARE(root->size(), QSizeF(1000, 700));
    }

    void closingReleasesTheEngineAndEndsTheLoop() {
        Hosted hosted;
        QVERIFY(hosted.create(data_, {}));
        hosted.window->setQuitOnClose(true);
        // QPointer turns null when its object is deleted, which is how the checks below see the
        // release.
        QPointer<QQuickWindow> view = hosted.view();
        QPointer<QWindow> main = hosted.main();
        QTRY_VERIFY(main->isVisible());
        // Queued so that the close happens inside runMessageLoop, which would otherwise have
        // nothing to end it.
        QTimer::singleShot(0, main, [main] { main->close(); });
        QCOMPARE(hosted.platform.runMessageLoop(), 0);
        QVERIFY(view.isNull());
        QVERIFY(hosted.window->handle() == nullptr);
        QTRY_VERIFY(main.isNull());
    }

    void appThatCannotBeLoaded_data() {
        QTest::addColumn<QString>("qmldir");
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("message");
        QTest::newRow("no module") << QString() << QString()
                                   << QStringLiteral("module \"Vel\" is not installed");
        QTest::newRow("root is no Item")
            << QStringLiteral("module Vel\nMyVelApp 1.0 MyVelApp.qml\n")
            << QStringLiteral("import QtQml\nQtObject { property var arguments }\n")
            << QStringLiteral("The app's MyVelApp is not an Item.");
        // The missing value after x: is a syntax error on the second line, hence the 2 in the
        // expected message.
        QTest::newRow("error in the app")
            << QStringLiteral("module Vel\nMyVelApp 1.0 MyVelApp.qml\n")
            << QStringLiteral("import QtQuick\nItem { property var arguments; x: }\n")
            << QStringLiteral("MyVelApp.qml:2");
    }
    void appThatCannotBeLoaded() {
        QFETCH(QString, qmldir);
        QFETCH(QString, qml);
        QFETCH(QString, message);
        QTemporaryDir temp;
        const QString data = temp.filePath("data");
        QDir().mkpath(data + "/Vel");
        if (!qmldir.isEmpty()) {
            // Both files are closed at the end of this block, so their contents are on disk before
            // the engine looks for them.
            QFile dir(data + "/Vel/qmldir"), file(data + "/Vel/MyVelApp.qml");
            QVERIFY(dir.open(QIODevice::WriteOnly) && file.open(QIODevice::WriteOnly));
            dir.write(qmldir.toUtf8());
            file.write(qml.toUtf8());
        }
        Hosted hosted;
        StderrFile err;
        QVERIFY(!hosted.create(data, {}));
        const QString text = err.text();
        if (!message.contains("not an Item"))
            QVERIFY2(text.contains("Cannot load the app module Vel from " + data + ":"), qPrintable(text));
        QVERIFY2(text.contains(message), qPrintable(text));
        QVERIFY2(text.contains("Failed to create view controller."), qPrintable(text));
        // destroy() must also cope with a window whose creation failed.
        hosted.window->destroy();
        QVERIFY(hosted.window->handle() == nullptr);
    }
};

// Qt reads the scale factor while the application object is built, so it has to be in the
// environment before that.
int main(int argc, char **argv) {
    // 144 DPI: every size crosses the window layer scaled by 1.5.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication application(argc, argv);
    TestHostEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_engine.moc"

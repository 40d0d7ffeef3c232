/*
 * Builds the Qt Quick view for a host project and answers the DPI question for a screen.
 * createViewController resolves the data directory, compiles a small root document against it,
 * creates the root item and hands engine, window and item to a controller that owns all three.
 * From then on the controller keeps the item as large as the window and runs the frame callbacks
 * on the thread of the window. A failed load writes its reasons to standard error and yields null.
 */
#include "qt_quick_engine.h"

#include "window_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <vector>

namespace velhost {

namespace {

// A relative directory counts from the executable's folder, not from the working directory, so the
// start location does not matter: "../share" with the program in /opt/app/bin gives
// /opt/app/share.
QString resolvedDataDirectory(const HostProject &project) {
    const QString directory = QString::fromStdString(project.dataDirectory);
    if (QDir::isAbsolutePath(directory))
        return QDir::cleanPath(directory);
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(directory));
}

QStringList toStringList(const std::vector<std::string> &arguments) {
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    return list;
}

void writeError(const QString &text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

class QtQuickViewController : public ViewController {
public:
    QtQuickViewController(std::unique_ptr<QQmlEngine> engine, std::unique_ptr<QQuickWindow> window,
                          std::unique_ptr<QQuickItem> root)
        : engine_(std::move(engine))
        , window_(std::move(window))
        , root_(std::move(root)) {
        // This sets only the visual parent; ownership stays with root_.
        root_->setParentItem(window_->contentItem());
        // The signals below report later changes only, so the first size has to be copied by hand.
        root_->setSize(window_->size());
        QObject::connect(window_.get(), &QWindow::widthChanged, root_.get(), &QQuickItem::setWidth);
        QObject::connect(window_.get(), &QWindow::heightChanged, root_.get(), &QQuickItem::setHeight);
        // frameSwapped comes from the render thread; the callbacks run on this one.
        QObject::connect(
            window_.get(), &QQuickWindow::frameSwapped, window_.get(), [this] { runFrameCallbacks(); },
            Qt::QueuedConnection);
    }

    ~QtQuickViewController() override {
        // The root goes before its window, the window before the engine.
        root_.reset();
        window_.reset();
    }

    NativeWindow view() const override { return window_.get(); }

    std::optional<MessageResult> handleTopLevelMessage(NativeWindow, const WindowMessage &) override {
        return std::nullopt; // Qt handles the events of its own windows
    }

    void reloadSystemFonts() override {} // Qt follows the system's fonts itself

    void setNextFrameCallback(std::function<void()> callback) override {
        callbacks_.push_back(std::move(callback));
    }

    void forceRedraw() override { window_->update(); }

private:
    // The list is moved out before the loop because a callback may call setNextFrameCallback: its
    // new entry then waits for the next frame and cannot invalidate this iteration. Each callback
    // therefore runs once.
    void runFrameCallbacks() {
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto &callback : callbacks)
            callback();
    }

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQuickItem> root_;
    std::vector<std::function<void()>> callbacks_;
};

} // namespace

std::unique_ptr<ViewController> QtQuickEngine::createViewController(const HostProject &project, Size size) {
    auto engine = std::make_unique<QQmlEngine>();
    const QString dataDirectory = resolvedDataDirectory(project);
    engine->addImportPath(dataDirectory);
    // Qt.quit() and Qt.exit() of the app end the message loop as closing the window does.
    QObject::connect(engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(engine.get(), &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);

    QQmlComponent component(engine.get());
    // The URL gives the in-memory text a place in the data directory, used for relative references
    // and in error messages; no file of that name is read.
    component.setData(QByteArray::fromStdString(project.rootComponentText()),
                      QUrl::fromLocalFile(QDir(dataDirectory).filePath("host-root.qml")));
    if (!component.isReady()) {
        writeError(QStringLiteral("Cannot load the app module %1 from %2:")
                       .arg(QString::fromStdString(project.moduleUri), dataDirectory));
        for (const QQmlError &error : component.errors())
            writeError(QStringLiteral("  ") + error.toString());
        return nullptr;
    }

    auto window = std::make_unique<QQuickWindow>();
    // The requested size is in physical pixels while Qt windows use logical ones: 1280 x 720 at a
    // ratio of 2 becomes 640 x 360. Without a screen the ratio is 1.
    const qreal ratio = qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->devicePixelRatio() : 1.0;
    window->resize(qRound(size.width / ratio), qRound(size.height / ratio));

    // Initial properties are set before the creation completes, so the root's bindings and
    // completion handlers already see the arguments.
    QObject *created = component.createWithInitialProperties(
        {{QStringLiteral("arguments"), toStringList(project.arguments)}}, engine->rootContext());
    // The cast gives null both when creation failed and when the object is not an Item. In the
    // second case nothing owns the object yet, so it is deleted below.
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(created));
    if (!root) {
        if (created) {
            writeError(QStringLiteral("The app's %1 is not an Item.")
                           .arg(QString::fromStdString(project.rootType())));
            delete created;
        }
        for (const QQmlError &error : component.errors())
            writeError(error.toString());
        return nullptr;
    }
    return std::make_unique<QtQuickViewController>(std::move(engine), std::move(window), std::move(root));
}

unsigned QtQuickEngine::dpiForMonitor(MonitorHandle monitor) {
    auto *screen = static_cast<QScreen *>(monitor);
    if (!screen)
        screen = qGuiApp->primaryScreen();
    return screen ? unsigned(std::lround(kDefaultDpi * screen->devicePixelRatio())) : kDefaultDpi;
}

} // namespace velhost

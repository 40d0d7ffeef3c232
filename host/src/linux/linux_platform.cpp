/*
 * Implements the host's platform functions with Qt windows. HostWindow turns Qt events into
 * WindowMessages and sends them through Win32Window::dispatch() to its owner, whose reactions come
 * back as calls on LinuxPlatform. Rectangles arrive in physical pixels and are divided by the
 * device pixel ratio on their way to Qt, while clientRect() multiplies them back. Closing by the
 * user and destroyWindow() meet in destroyOnce(), which tells the owner before the QWindow is
 * deleted.
 */
#include "linux_platform.h"

#include "arguments.h"
#include "win32_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace velhost {

namespace {

// The main window: turns Qt's events into the host's messages for its owner.
class HostWindow : public QWindow {
public:
    HostWindow(LinuxPlatform &platform, Win32Window *owner)
        : platform_(platform)
        , owner_(owner) {
        // The minimum is given in physical pixels, so its logical value must be worked out again
        // when the screen, and perhaps the ratio, changes.
        connect(this, &QWindow::screenChanged, this, [this] { askMinimumSize(); });
    }

    MessageResult send(WindowMessage message) {
        return Win32Window::dispatch(platform_, owner_, this, message);
    }

    // The answer comes back through lparam: the owner's handler calls setMinimumTrackSize(), which
    // writes into the local variable before send() returns. An answer of 800 x 600 at ratio 2
    // becomes 400 x 300 for Qt; without an answer the minimum stays 0 x 0.
    void askMinimumSize() {
        Size minimum;
        WindowMessage message{MessageKind::GetMinMaxInfo};
        message.lparam = reinterpret_cast<std::intptr_t>(&minimum);
        send(message);
        setMinimumSize(toQt(minimum));
    }

    // The owner hears Destroy once, before the window goes; the window is deleted later
    // because this may run inside one of its own event handlers.
    void destroyOnce() {
        if (destroying_)
            return;
        // Set before the message goes out, so that a nested call, or another close before the
        // deferred deletion, returns at once.
        destroying_ = true;
        send({MessageKind::Destroy});
        // Events that still arrive before deletion, such as those caused by hide(), now go to the
        // default procedure and no longer reach the owner, which may be gone by then.
        owner_ = nullptr;
        hide();
        deleteLater();
    }

    QSize toQt(Size size) const {
        const qreal ratio = devicePixelRatio();
        return {int(std::lround(size.width / ratio)), int(std::lround(size.height / ratio))};
    }

protected:
    bool event(QEvent *event) override {
        switch (event->type()) {
        case QEvent::Close:
            event->accept();
            destroyOnce();
            // Returning here keeps the close event from QWindow's own handling.
            return true;
        case QEvent::FocusIn:
            send({MessageKind::Activate});
            break;
        default:
            break;
        }
        return QWindow::event(event);
    }

    void resizeEvent(QResizeEvent *event) override {
        QWindow::resizeEvent(event);
        // Carries no size: the owner asks clientRect() for the current one.
        send({MessageKind::Size});
    }

private:
    LinuxPlatform &platform_;
    Win32Window *owner_;
    bool destroying_ = false;
};

QWindow *qtWindow(NativeWindow window) {
    return static_cast<QWindow *>(window);
}

// Rounds to the nearest logical pixel: a width of 1920 at ratio 1.5 becomes 1280.
QRect toQt(QWindow *window, Rect rect) {
    const qreal ratio = window->devicePixelRatio();
    const auto scale = [ratio](int value) { return int(std::lround(value / ratio)); };
    return {scale(rect.x), scale(rect.y), scale(rect.width), scale(rect.height)};
}

} // namespace

LinuxPlatform::LinuxPlatform(std::vector<std::string> commandLine)
    : commandLine_(std::move(commandLine)) {
    // The host decides when the program ends: when its window is destroyed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

std::vector<std::string> LinuxPlatform::entryPointArguments() {
    return velhost::entryPointArguments(commandLine_);
}

MonitorHandle LinuxPlatform::monitorNearest(Point point) {
    const QPoint position(point.x, point.y);
    if (QScreen *screen = QGuiApplication::screenAt(position))
        return screen;
    QScreen *nearest = QGuiApplication::primaryScreen();
    int best = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // The point of this screen closest to the position. For (-50, 100) and a 1920 x 1080
        // screen at the origin it is (0, 100), at distance 50.
        const QPoint inside(std::clamp(position.x(), area.left(), area.right()),
                            std::clamp(position.y(), area.top(), area.bottom()));
        const int distance = (inside - position).manhattanLength();
        // A negative best means that no screen has been measured yet; on a tie the earlier screen
        // stays.
        if (best < 0 || distance < best)
            best = distance, nearest = screen;
    }
    return nearest;
}

NativeWindow LinuxPlatform::createWindow(const std::string &title, Rect frame, Win32Window *owner) {
    // Not deleted by the caller: the window deletes itself through destroyOnce().
    auto *window = new HostWindow(*this, owner);
    // The screen comes before the geometry because toQt() divides by the window's ratio, which
    // depends on the screen.
    window->setScreen(static_cast<QScreen *>(monitorNearest({frame.x, frame.y})));
    window->setTitle(QString::fromStdString(title));
    window->setGeometry(toQt(window, frame));
    window->create();
    // Gives the owner its handle, so it must come before createWindow() returns to
    // Win32Window::create().
    window->send({MessageKind::NonClientCreate});
    window->askMinimumSize();
    return window;
}

void LinuxPlatform::destroyWindow(NativeWindow window) {
    // Accepts just the windows made by createWindow(); the engine's view is not a HostWindow, so
    // the cast would be invalid for it.
    static_cast<HostWindow *>(window)->destroyOnce();
}

void LinuxPlatform::showWindow(NativeWindow window) {
    qtWindow(window)->showNormal();
}

Rect LinuxPlatform::clientRect(NativeWindow window) {
    const QSize size = qtWindow(window)->size() * qtWindow(window)->devicePixelRatio();
    return {0, 0, size.width(), size.height()};
}

void LinuxPlatform::setParent(NativeWindow child, NativeWindow parent) {
    qtWindow(child)->setParent(qtWindow(parent));
    // Showing the parent does not show a child QWindow, so the child needs its own call.
    qtWindow(child)->show();
}

void LinuxPlatform::moveChild(NativeWindow child, Rect rect) {
    qtWindow(child)->setGeometry(toQt(qtWindow(child), rect));
}

void LinuxPlatform::moveTopLevel(NativeWindow window, Rect frame) {
    qtWindow(window)->setGeometry(toQt(qtWindow(window), frame));
}

void LinuxPlatform::setFocus(NativeWindow window) {
    qtWindow(window)->requestActivate();
}

// Requires lparam to point to a live Size, as askMinimumSize() provides.
void LinuxPlatform::setMinimumTrackSize(const WindowMessage &message, Size size) {
    *reinterpret_cast<Size *>(message.lparam) = size;
}

void LinuxPlatform::postQuit(int exitCode) {
    // Posted, as the quit message is, so that it also ends a loop that has not started yet.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

int LinuxPlatform::runMessageLoop() {
    return QCoreApplication::exec();
}

} // namespace velhost

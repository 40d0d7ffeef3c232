/*
 * Keeps a native window, its child content and the shared window class in step with the life of a
 * Win32Window object. create() registers the class on demand, and the platform then reports the
 * new handle through dispatch(), which stores it before create() goes on. Later messages pass
 * through dispatch() to the virtual processMessage(). Destruction can start from destroy() or from
 * a Destroy message, and both ways end in the same clean-up.
 */
#include "win32_window.h"

#include "engine_interface.h"
#include "platform.h"
#include "window_rules.h"

namespace velhost {

namespace {
// Process-wide, as the window class is.
int liveWindows = 0;
bool classRegistered = false;
} // namespace

Win32Window::Win32Window(Platform &platform, UiEngine &engine)
    : platform_(platform)
    , engine_(engine) {
    ++liveWindows;
}

Win32Window::~Win32Window() {
    // Counted down before destroy(), so that the last window's clean-up sees zero and unregisters
    // the class. The derived part is already gone here, so destroy() runs this class's own empty
    // beforeDestroy().
    --liveWindows;
    destroy();
}

int Win32Window::liveWindowCount() {
    return liveWindows;
}

bool Win32Window::windowClassRegistered() {
    return classRegistered;
}

bool Win32Window::create(const std::string &title, Point origin, Size size) {
    // Lets the same object be created again: an earlier window is taken down first.
    destroy();
    if (!classRegistered) {
        if (!platform_.registerWindowClass())
            return false;
        classRegistered = true;
    }
    const unsigned dpi = engine_.dpiForMonitor(platform_.monitorNearest(origin));
    // window_ is set during this call, by the NonClientCreate message; the theme and afterCreate()
    // rely on it.
    if (!platform_.createWindow(title, scaleForDpi(origin, size, dpi), this))
        return false;
    applyColourTheme();
    return afterCreate();
}

void Win32Window::destroy() {
    // Runs on every call, even without a window, and again when destroyWindow() below sends
    // Destroy back here. Overrides must therefore tolerate repeated calls.
    beforeDestroy();
    if (window_) {
        NativeWindow window = window_;
        // Cleared before the platform call, so that the nested destroy() finds no window and does
        // not destroy it twice.
        window_ = nullptr;
        platform_.destroyWindow(window);
    }
    unregisterClassWhenUnused();
}

void Win32Window::unregisterClassWhenUnused() {
    if (liveWindows == 0 && classRegistered) {
        platform_.unregisterWindowClass();
        classRegistered = false;
    }
}

MessageResult Win32Window::dispatch(Platform &platform, Win32Window *target, NativeWindow window,
                                    const WindowMessage &message) {
    if (message.kind == MessageKind::NonClientCreate) {
        // The handle is stored here and not in processMessage(), which does not see this message.
        if (target)
            target->window_ = window;
        platform.enableNonClientDpiScaling(window);
        return platform.defaultProcedure(window, message);
    }
    if (target)
        return target->processMessage(window, message);
    return platform.defaultProcedure(window, message);
}

MessageResult Win32Window::processMessage(NativeWindow window, const WindowMessage &message) {
    switch (message.kind) {
    case MessageKind::Destroy:
        // The system is destroying the window already: forget it before cleaning up.
        window_ = nullptr;
        destroy();
        if (quitOnClose_)
            platform_.postQuit(0);
        return 0;
    case MessageKind::DpiChanged:
        platform_.moveTopLevel(window, message.suggested);
        return 0;
    case MessageKind::Size:
        // There is no child until setChildContent() has run, yet size messages can arrive before
        // that.
        if (child_)
            platform_.moveChild(child_, clientArea());
        return 0;
    case MessageKind::Activate:
        if (child_)
            platform_.setFocus(child_);
        return 0;
    case MessageKind::ColorSchemeChanged:
        applyColourTheme();
        return 0;
    default:
        return platform_.defaultProcedure(window, message);
    }
}

void Win32Window::setChildContent(NativeWindow content) {
    child_ = content;
    platform_.setParent(content, window_);
    platform_.moveChild(content, clientArea());
    platform_.setFocus(content);
}

Rect Win32Window::clientArea() const {
    return window_ ? platform_.clientRect(window_) : Rect{};
}

void Win32Window::applyColourTheme() {
    if (const auto dark = darkTitleBarFor(platform_.appsUseLightTheme()))
        platform_.setDarkTitleBar(window_, *dark);
}

} // namespace velhost

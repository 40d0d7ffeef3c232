#pragma once

#include "geometry.h"
#include "window_message.h"

#include <string>

namespace velhost {

class Platform;
class UiEngine;

// The main window's life cycle and message handling. The name is the Windows one; the
// window functions come from the Platform, so the same logic runs on every system.
class Win32Window {
public:
    Win32Window(Platform &platform, UiEngine &engine);
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the hidden window with origin and size in logical pixels, scaled to the DPI
    // of the monitor nearest to the origin, then runs afterCreate.
    bool create(const std::string &title, Point origin, Size size);
    void destroy();

    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }
    NativeWindow handle() const { return window_; }
    NativeWindow childContent() const { return child_; }

    // The window procedure: the platform hands every message of the window here with the
    // object stored for it (none before NonClientCreate).
    static MessageResult dispatch(Platform &platform, Win32Window *target, NativeWindow window,
                                  const WindowMessage &message);

    static int liveWindowCount();
    static bool windowClassRegistered();

protected:
    virtual MessageResult processMessage(NativeWindow window, const WindowMessage &message);
    virtual bool afterCreate() { return true; }
    virtual void beforeDestroy() {}

    // Makes the window the child content: re-parented, sized to the client area, focused.
    void setChildContent(NativeWindow content);
    Rect clientArea() const;

    Platform &platform_;
    UiEngine &engine_;

private:
    void applyColourTheme();
    void unregisterClassWhenUnused();

    NativeWindow window_ = nullptr;
    NativeWindow child_ = nullptr;
    bool quitOnClose_ = false;
};

} // namespace velhost

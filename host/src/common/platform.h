#pragma once

#include "geometry.h"
#include "window_message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velhost {

class Win32Window;

// The operating system functions the host uses: the process set-up of the entry point
// and the window manager. Windows implements them with the Windows API; other systems
// with Qt windows; the tests with a recording fake.
class Platform {
public:
    enum class Console {
        Attached, // output goes to the parent's console, or is dropped
        Created,  // a new console was opened and the standard streams re-opened on it
    };

    virtual ~Platform() = default;

    // Attaches to the parent process's console; opens a new one under a debugger.
    virtual Console prepareConsole() = 0;
    virtual void initialiseCom() = 0;
    virtual void uninitialiseCom() = 0;
    // The process's command line as entry point arguments (see arguments.h).
    virtual std::vector<std::string> entryPointArguments() = 0;

    virtual bool registerWindowClass() = 0;
    virtual void unregisterWindowClass() = 0;
    virtual MonitorHandle monitorNearest(Point point) = 0;
    // Creates the hidden top-level window. While creating it the platform delivers the
    // NonClientCreate message through Win32Window::dispatch with the owner as target.
    virtual NativeWindow createWindow(const std::string &title, Rect frame, Win32Window *owner) = 0;
    // Destroys a window; the Destroy message reaches its owner before it is gone.
    virtual void destroyWindow(NativeWindow window) = 0;
    virtual void showWindow(NativeWindow window) = 0;
    virtual Rect clientRect(NativeWindow window) = 0;
    virtual void setParent(NativeWindow child, NativeWindow parent) = 0;
    // A child window's position in its parent's client area.
    virtual void moveChild(NativeWindow child, Rect rect) = 0;
    // A top-level window's frame, without activating it or changing its z-order.
    virtual void moveTopLevel(NativeWindow window, Rect frame) = 0;
    virtual void setFocus(NativeWindow window) = 0;
    // Answers a GetMinMaxInfo message.
    virtual void setMinimumTrackSize(const WindowMessage &message, Size size) = 0;
    virtual void enableNonClientDpiScaling(NativeWindow window) = 0;
    virtual MessageResult defaultProcedure(NativeWindow window, const WindowMessage &message) = 0;
    // The user's "AppsUseLightTheme" value; none when it cannot be read.
    virtual std::optional<std::uint32_t> appsUseLightTheme() = 0;
    virtual void setDarkTitleBar(NativeWindow window, bool dark) = 0;
    virtual void postQuit(int exitCode) = 0;
    // Runs until the quit message; returns its exit code.
    virtual int runMessageLoop() = 0;
};

} // namespace velhost

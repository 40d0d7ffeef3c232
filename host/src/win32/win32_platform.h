/*
 * Declares the Windows implementation of the Platform interface, which covers the console, COM,
 * the windows and the message loop. Windows and monitors travel as opaque handles that the
 * implementation casts back to its own types. Registering the window class comes before
 * createWindow, and postQuit ends runMessageLoop with the given exit code.
 */
#pragma once

#include "platform.h"

namespace velhost {

// The host's window functions on the Windows API. One per process: the window
// procedure reaches it through a process-wide pointer.
class Win32Platform : public Platform {
public:
    // Makes this object the one that the window procedure uses, so it has to exist before the
    // first window does.
    Win32Platform();
    // Clears the process-wide pointer; no window of the class may receive messages after that.
    ~Win32Platform() override;

    Console prepareConsole() override;
    void initialiseCom() override;
    void uninitialiseCom() override;
    std::vector<std::string> entryPointArguments() override;

    bool registerWindowClass() override;
    void unregisterWindowClass() override;
    MonitorHandle monitorNearest(Point point) override;
    NativeWindow createWindow(const std::string &title, Rect frame, Win32Window *owner) override;
    void destroyWindow(NativeWindow window) override;
    void showWindow(NativeWindow window) override;
    Rect clientRect(NativeWindow window) override;
    void setParent(NativeWindow child, NativeWindow parent) override;
    void moveChild(NativeWindow child, Rect rect) override;
    void moveTopLevel(NativeWindow window, Rect frame) override;
    void setFocus(NativeWindow window) override;
    void setMinimumTrackSize(const WindowMessage &message, Size size) override;
    void enableNonClientDpiScaling(NativeWindow window) override;
    MessageResult defaultProcedure(NativeWindow window, const WindowMessage &message) override;
    std::optional<std::uint32_t> appsUseLightTheme() override;
    void setDarkTitleBar(NativeWindow window, bool dark) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;
};

} // namespace velhost

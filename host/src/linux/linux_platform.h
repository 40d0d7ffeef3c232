#pragma once

#include "platform.h"

#include <string>
#include <vector>

namespace velhost {

// The host's window functions on Qt windows, for systems without the Windows API. The
// main window is a plain QWindow; the engine's view becomes its child. Sizes cross this
// layer in physical pixels and are divided by the window's device pixel ratio for Qt.
// Qt keeps a window's logical size when it moves to a screen of another DPI, as the
// rectangle Windows suggests does, so this layer sends no DpiChanged message. Expects a
// QGuiApplication (or QApplication) to exist.
class LinuxPlatform : public Platform {
public:
    explicit LinuxPlatform(std::vector<std::string> commandLine);

    Console prepareConsole() override { return Console::Attached; } // the terminal is inherited
    void initialiseCom() override {}
    void uninitialiseCom() override {}
    std::vector<std::string> entryPointArguments() override;

    bool registerWindowClass() override { return true; }
    void unregisterWindowClass() override {}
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
    void enableNonClientDpiScaling(NativeWindow) override {} // Qt scales the whole window
    MessageResult defaultProcedure(NativeWindow, const WindowMessage &) override { return 0; }
    // Linux desktops have no such value; the window manager draws the frame.
    std::optional<std::uint32_t> appsUseLightTheme() override { return std::nullopt; }
    void setDarkTitleBar(NativeWindow, bool) override {}
    void postQuit(int exitCode) override;
    int runMessageLoop() override;

private:
    std::vector<std::string> commandLine_;
};

} // namespace velhost

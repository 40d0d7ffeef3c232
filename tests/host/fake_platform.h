/*
 * Lets a test run the host's window code in memory, without a real display. Window handles are
 * pointers to FakeWindow records, and messages go through the real Win32Window::dispatch, either
 * from a test calling send or from creating and destroying a window. FakeEngine writes to the same
 * log as the platform it is built with, so a test can check the order of calls across both. Views
 * made by the engine are records in the platform's window list too. Moving a child, setting a
 * parent, focus and the title bar leave no log entry and show only in the records.
 */
#pragma once

// A recording window system and UI engine for the host's logic: windows are plain
// records, every call is logged in order, and the tests deliver the messages a real
// window system would.

#include "arguments.h"
#include "engine_interface.h"
#include "platform.h"
#include "win32_window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velhost::test {

struct FakeWindow {
    std::string title;
    Rect frame;
    bool visible = false;
    bool alive = true;
    bool focused = false;
    // Empty until setDarkTitleBar is called, which keeps "never set" apart from "set to light".
    std::optional<bool> darkTitleBar;
    FakeWindow *parent = nullptr;
    // Receives the messages sent to this window; null for engine views and after destroyWindow.
    Win32Window *owner = nullptr;
};

class FakePlatform : public Platform {
public:
    std::vector<std::string> log;
    // Held by pointer so that handles stay valid when the vector grows. Destroyed windows stay in
    // the list, so their last state can still be read.
    std::vector<std::unique_ptr<FakeWindow>> windows;
    Console console = Console::Attached;
    std::vector<std::u16string> commandLine{u"C:\\Programme\\Vel\\vel_ventaro_v2.exe"};
    std::optional<std::uint32_t> lightTheme;
    bool failCreateWindow = false;
    // Keeps -1, -1 until monitorNearest is called.
    Point askedMonitorAt{-1, -1};
    std::optional<int> postedQuit;
    std::function<void()> duringLoop;
    // Differs from FakeEngine::handledResult, so the number returned shows whether the default
    // procedure or the engine answered.
    MessageResult defaultResult = 7;

    static FakeWindow *fake(NativeWindow window) { return static_cast<FakeWindow *>(window); }

    FakeWindow *newWindow() {
        windows.push_back(std::make_unique<FakeWindow>());
        return windows.back().get();
    }

    // A message as the system sends it to a window.
    MessageResult send(NativeWindow window, WindowMessage message) {
        return Win32Window::dispatch(*this, fake(window)->owner, window, message);
    }

    Console prepareConsole() override { return log.push_back("console"), console; }
    void initialiseCom() override { log.push_back("com-init"); }
    void uninitialiseCom() override { log.push_back("com-uninit"); }
    std::vector<std::string> entryPointArguments() override {
        log.push_back("arguments");
        return velhost::entryPointArguments(commandLine);
    }
    bool registerWindowClass() override { return log.push_back("register-class"), true; }
    void unregisterWindowClass() override { log.push_back("unregister-class"); }
    MonitorHandle monitorNearest(Point point) override {
        log.push_back("monitor");
        askedMonitorAt = point;
        return &monitor;
    }
    // The attempt is logged even when it fails. The owner must be set before NonClientCreate is
    // sent, because send reads it from the record; the message therefore reaches the owner before
    // the caller has the returned handle.
    NativeWindow createWindow(const std::string &title, Rect frame, Win32Window *owner) override {
        log.push_back("create-window");
        if (failCreateWindow)
            return nullptr;
        FakeWindow *window = newWindow();
        window->title = title;
        window->frame = frame;
        window->owner = owner;
        send(window, {MessageKind::NonClientCreate});
        return window;
    }
    // Destroy is delivered while the owner is still set, and only then is the record marked dead.
    // A second call on a dead window is logged but sends nothing.
    void destroyWindow(NativeWindow window) override {
        log.push_back("destroy-window");
        if (!fake(window)->alive)
            return;
        send(window, {MessageKind::Destroy});
        fake(window)->alive = false;
        fake(window)->visible = false;
        fake(window)->owner = nullptr;
    }
    void showWindow(NativeWindow window) override {
        log.push_back("show");
        fake(window)->visible = true;
    }
    Rect clientRect(NativeWindow window) override {
        // A frame of 8 pixels at the sides and bottom and a 31-pixel title bar.
        const Rect frame = fake(window)->frame;
        // A 1280 x 720 frame gives 1264 x 681: 8 + 8 off the width, 31 + 8 off the height.
        return {0, 0, frame.width - 16, frame.height - 39};
    }
    void setParent(NativeWindow child, NativeWindow parent) override { fake(child)->parent = fake(parent); }
    void moveChild(NativeWindow child, Rect rect) override { fake(child)->frame = rect; }
    void moveTopLevel(NativeWindow window, Rect frame) override {
        log.push_back("move-top-level");
        fake(window)->frame = frame;
    }
    // Clearing every window first keeps at most one focused.
    void setFocus(NativeWindow window) override {
        for (auto &w : windows)
            w->focused = false;
        fake(window)->focused = true;
    }
    // The test must put the address of a live Size into lparam, since the result is written
    // through it.
    void setMinimumTrackSize(const WindowMessage &message, Size size) override {
        *reinterpret_cast<Size *>(message.lparam) = size;
    }
    void enableNonClientDpiScaling(NativeWindow) override { log.push_back("non-client-dpi"); }
    MessageResult defaultProcedure(NativeWindow, const WindowMessage &) override {
        log.push_back("default");
        return defaultResult;
    }
    std::optional<std::uint32_t> appsUseLightTheme() override { return lightTheme; }
    void setDarkTitleBar(NativeWindow window, bool dark) override { fake(window)->darkTitleBar = dark; }
    void postQuit(int exitCode) override {
        log.push_back("quit");
        postedQuit = exitCode;
    }
    // Does not loop: duringLoop runs once and stands for everything that happens while messages
    // are pumped. The result is the last code given to postQuit, or -1 if none was posted.
    int runMessageLoop() override {
        log.push_back("loop");
        if (duringLoop)
            duringLoop();
        return postedQuit.value_or(-1);
    }

private:
    // Only its address is used, as the monitor handle.
    int monitor = 0;
};

class FakeEngine;

class FakeViewController : public ViewController {
public:
    FakeViewController(FakeEngine &engine, FakeWindow *view)
        : engine_(engine)
        , view_(view) {}
    ~FakeViewController() override;

    NativeWindow view() const override { return view_; }
    std::optional<MessageResult> handleTopLevelMessage(NativeWindow, const WindowMessage &message) override;
    void reloadSystemFonts() override { ++fontReloads; }
    void setNextFrameCallback(std::function<void()> callback) override { nextFrame = std::move(callback); }
    void forceRedraw() override { ++redraws; }

    // The engine has drawn a frame.
    void drawFrame() {
        // The callback is taken out before it runs, so it fires once per registration and may
        // register another for the next frame without losing it.
        if (auto callback = std::exchange(nextFrame, nullptr))
            callback();
    }

    std::function<void()> nextFrame;
    int redraws = 0;
    int fontReloads = 0;

private:
    FakeEngine &engine_;
    FakeWindow *view_;
};

class FakeEngine : public UiEngine {
public:
    // NoController makes createViewController return null; NoView returns a controller whose view
    // is null.
    enum class Failure { None, NoController, NoView };

    explicit FakeEngine(FakePlatform &platform)
        : platform_(platform) {}

    unsigned dpi = 96;
    Failure failure = Failure::None;
    std::optional<MessageKind> handles; // the engine handles messages of this kind
    MessageResult handledResult = 99;
    MonitorHandle askedMonitor = nullptr;
    std::optional<HostProject> project;
    Size createdSize;
    FakeViewController *controller = nullptr; // the live one
    int resynchronised = 0;

    // The project and size are recorded before the failure check, so they can be read after a
    // failed creation too.
    std::unique_ptr<ViewController> createViewController(const HostProject &p, Size size) override {
        platform_.log.push_back("create-controller");
        project = p;
        createdSize = size;
        if (failure == Failure::NoController)
            return nullptr;
        auto created = std::make_unique<FakeViewController>(
            *this, failure == Failure::NoView ? nullptr : platform_.newWindow());
        controller = created.get();
        return created;
    }
    unsigned dpiForMonitor(MonitorHandle monitor) override {
        askedMonitor = monitor;
        return dpi;
    }
    void resynchroniseOutputStreams() override {
        platform_.log.push_back("resynchronise");
        ++resynchronised;
    }

private:
    FakePlatform &platform_;
};

// Defined here because it needs the complete FakeEngine. The comparison matters when a second
// controller is created before the first is gone: destroying the older one must not clear the
// pointer to the newer. The engine has to outlive its controllers.
inline FakeViewController::~FakeViewController() {
    if (engine_.controller == this)
        engine_.controller = nullptr;
}

inline std::optional<MessageResult> FakeViewController::handleTopLevelMessage(NativeWindow,
                                                                              const WindowMessage &message) {
    // An empty handles equals no kind, so by default every message is reported as not handled.
    if (engine_.handles == message.kind)
        return engine_.handledResult;
    return std::nullopt;
}

} // namespace velhost::test

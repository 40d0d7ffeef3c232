#pragma once

#include "geometry.h"
#include "host_project.h"
#include "window_message.h"

#include <functional>
#include <memory>
#include <optional>

namespace velhost {

// The engine's view of the app inside the host window. The engine lives exactly as long
// as its view controller.
class ViewController {
public:
    virtual ~ViewController() = default;
    // The content window that the host makes its child; null when there is none.
    virtual NativeWindow view() const = 0;
    // Offers a message of the top-level window to the engine; a value when it handled it.
    virtual std::optional<MessageResult> handleTopLevelMessage(NativeWindow window,
                                                               const WindowMessage &message) = 0;
    virtual void reloadSystemFonts() = 0;
    // The callback runs once, after the next frame has been drawn.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    virtual void forceRedraw() = 0;
};

// The UI engine's embedding operations that the host uses.
class UiEngine {
public:
    virtual ~UiEngine() = default;
    // Starts the engine with the project and a view of the given physical size; null on
    // failure, after the engine has written why to standard error.
    virtual std::unique_ptr<ViewController> createViewController(const HostProject &project, Size size) = 0;
    virtual unsigned dpiForMonitor(MonitorHandle monitor) = 0;
    // Makes the engine's output follow standard streams that were re-opened.
    virtual void resynchroniseOutputStreams() = 0;
};

} // namespace velhost

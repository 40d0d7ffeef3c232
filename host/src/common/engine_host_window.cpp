#include "engine_host_window.h"

#include "engine_interface.h"
#include "platform.h"
#include "window_rules.h"

#include <iostream>

namespace velhost {

EngineHostWindow::EngineHostWindow(Platform &platform, UiEngine &engine, HostProject project)
    : Win32Window(platform, engine)
    , project_(std::move(project)) {}

// The controller, and with it the engine, goes with the window object.
EngineHostWindow::~EngineHostWindow() = default;

bool EngineHostWindow::afterCreate() {
    const Rect client = clientArea();
    controller_ = engine_.createViewController(project_, {client.width, client.height});
    if (!controller_) {
        std::cerr << "Failed to create view controller." << std::endl;
        return false;
    }
    if (!controller_->view())
        return false;
    setChildContent(controller_->view());
    // Shown only once the first frame is drawn, so that the user never sees an empty frame.
    controller_->setNextFrameCallback([this] {
        if (handle())
            platform_.showWindow(handle());
    });
    // A first frame even if nothing else asks for one.
    controller_->forceRedraw();
    return true;
}

void EngineHostWindow::beforeDestroy() {
    controller_.reset();
}

MessageResult EngineHostWindow::processMessage(NativeWindow window, const WindowMessage &message) {
    if (controller_) {
        if (const auto result = controller_->handleTopLevelMessage(window, message))
            return *result;
    }
    switch (message.kind) {
    case MessageKind::FontChange:
        if (controller_)
            controller_->reloadSystemFonts();
        break;
    case MessageKind::GetMinMaxInfo:
        platform_.setMinimumTrackSize(message, kMinimumTrackSize);
        return 0;
    default:
        break;
    }
    return Win32Window::processMessage(window, message);
}

} // namespace velhost

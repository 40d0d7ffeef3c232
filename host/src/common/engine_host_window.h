#pragma once

#include "host_project.h"
#include "win32_window.h"

#include <memory>

namespace velhost {

class ViewController;

// The main window hosting the UI engine's view of the app.
class EngineHostWindow : public Win32Window {
public:
    EngineHostWindow(Platform &platform, UiEngine &engine, HostProject project);
    ~EngineHostWindow() override;

    ViewController *viewController() const { return controller_.get(); }

protected:
    MessageResult processMessage(NativeWindow window, const WindowMessage &message) override;
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    HostProject project_;
    std::unique_ptr<ViewController> controller_;
};

} // namespace velhost

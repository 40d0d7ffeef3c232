#pragma once

#include "engine_interface.h"

namespace velhost {

// The UI engine on Qt Quick: a QML engine whose import path is the project's data
// directory and a QQuickWindow as the view; the root is the module's entry type, which
// receives the arguments as its initial property "arguments". Needs a QApplication.
class QtQuickEngine : public UiEngine {
public:
    std::unique_ptr<ViewController> createViewController(const HostProject &project, Size size) override;
    // 96 times the screen's device pixel ratio: Qt's logical pixels are the host's
    // logical pixels.
    unsigned dpiForMonitor(MonitorHandle monitor) override;
    void resynchroniseOutputStreams() override {}
};

} // namespace velhost

#pragma once

#include "engine_interface.h"

namespace velhost {

// A stand-in for the UI engine in the Windows cross build, where Qt for Windows is not
// at hand: it checks that the app module is in the data directory, shows the arguments
// in a plain child window and reports a frame once it has painted. With the environment
// variable VEL_HOST_STUB_REPORT set it writes the arguments to standard output after the
// first frame and closes the main window, so that a run can be checked from outside.
class StubEngine : public UiEngine {
public:
    std::unique_ptr<ViewController> createViewController(const HostProject &project, Size size) override;
    unsigned dpiForMonitor(MonitorHandle monitor) override;
    void resynchroniseOutputStreams() override {}
};

} // namespace velhost

/*
 * Runs the host from console set-up to the message loop's exit code. The arguments go into the
 * project before the window takes its copy.
 */
#include "run_host.h"

#include "engine_host_window.h"
#include "engine_interface.h"
#include "platform.h"

namespace velhost {

int runHost(Platform &platform, UiEngine &engine) {
    if (platform.prepareConsole() == Platform::Console::Created)
        engine.resynchroniseOutputStreams();
    platform.initialiseCom();

    HostProject project = HostProject::forDirectory("data");
    project.arguments = platform.entryPointArguments();

    EngineHostWindow window(platform, engine, project);
    if (!window.create(kWindowTitle, {10, 10}, {1280, 720})) {
        window.destroy();
        return 1;
    }
    // Set after create(), so that destroying a window whose creation failed posts no quit message.
    window.setQuitOnClose(true);
    const int exitCode = platform.runMessageLoop();
    platform.uninitialiseCom();
    return exitCode;
}

} // namespace velhost

#include "run_host.h"
#include "stub_engine.h"
#include "win32_platform.h"

#include <windows.h>

// The Windows entry point. The engine here is the stand-in of the Windows cross build;
// the Qt Quick engine joins once Qt for Windows is part of the build.
int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int) {
    velhost::Win32Platform platform;
    velhost::StubEngine engine;
    return velhost::runHost(platform, engine);
}

#pragma once

namespace velhost {

class Platform;
class UiEngine;

inline constexpr char kWindowTitle[] = "Vel Ventaro";

// The entry point's work after the platform and engine exist: console, COM, project,
// arguments, the main window, the message loop. Returns the process's exit code: the
// message loop's (0 when the window was closed), or 1 when the window could not be created.
int runHost(Platform &platform, UiEngine &engine);

} // namespace velhost

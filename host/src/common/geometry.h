#pragma once

namespace velhost {

// Positions and sizes in physical pixels unless a name says otherwise.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

// A window of the platform (HWND on Windows, QWindow * elsewhere); null when absent.
using NativeWindow = void *;
// A monitor of the platform (HMONITOR on Windows, QScreen * elsewhere).
using MonitorHandle = void *;

} // namespace velhost

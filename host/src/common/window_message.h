#pragma once

#include "geometry.h"

#include <cstdint>

namespace velhost {

// The messages the host window reacts to. The platform layer translates its native
// messages into these and keeps the native values for the engine and the default
// window procedure.
enum class MessageKind {
    NonClientCreate,
    Destroy,
    DpiChanged,
    Size,
    Activate,
    FontChange,
    GetMinMaxInfo,
    ColorSchemeChanged,
    Other,
};

struct WindowMessage {
    MessageKind kind = MessageKind::Other;
    unsigned id = 0; // the native message as received
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    Rect suggested{}; // DpiChanged: the rectangle the system suggests for the new DPI
};

using MessageResult = std::intptr_t;

} // namespace velhost

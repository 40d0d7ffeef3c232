#pragma once

#include "geometry.h"

#include <cstdint>
#include <optional>

namespace velhost {

inline constexpr unsigned kDefaultDpi = 96;
// The smallest frame the user can drag the window to, in physical pixels at any DPI.
inline constexpr Size kMinimumTrackSize{800, 600};

// Logical pixels to physical ones at the monitor's DPI; each value truncated.
Rect scaleForDpi(Point origin, Size size, unsigned dpi);

// The title bar is dark when the user's apps use the dark theme ("AppsUseLightTheme" is
// 0); no value (it could not be read) leaves the frame as the system draws it.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace velhost

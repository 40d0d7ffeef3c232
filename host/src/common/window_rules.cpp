/*
 * Holds the window's calculations apart from any platform call: DPI scaling and the choice of
 * title bar.
 */
#include "window_rules.h"

namespace velhost {

Rect scaleForDpi(Point origin, Size size, unsigned dpi) {
    // Floating-point division keeps fractions: 120 DPI gives 1.25, so 10 becomes 12.5 and is cut
    // to 12.
    const double factor = double(dpi) / kDefaultDpi;
    const auto scale = [factor](int value) { return static_cast<int>(value * factor); };
    return {scale(origin.x), scale(origin.y), scale(size.width), scale(size.height)};
}

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace velhost

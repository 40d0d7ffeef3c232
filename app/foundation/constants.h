#pragma once

#include <array>

// The product ids the app knows, in the order in which a user's units are asked for.
inline constexpr std::array<int, 5> productIds{14675, 14677, 14676, 14682, 14689};

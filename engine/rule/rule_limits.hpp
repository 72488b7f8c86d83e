#pragma once

#include <cstdint>
#include <string_view>

namespace tondril {

// What the pattern and filter take, in characters as the user sees them; the window's
// boxes and the command line take the same.
inline constexpr int patternLimit = 10;
inline constexpr int filterLimit = 6;

// The running number's range and where it starts.
inline constexpr std::int32_t lowestStartNumber = 1;
inline constexpr std::int32_t highestStartNumber = 999999;

// What a new window and a bare command line begin with.
inline constexpr std::string_view defaultPattern = "#-*";
inline constexpr std::string_view defaultFilter = "*.*";

} // namespace tondril

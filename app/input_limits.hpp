#pragma once

namespace tondril {

// What the window's boxes take, in characters; the command line takes the same.
inline constexpr int patternLimit = 10;
inline constexpr int filterLimit = 6;

} // namespace tondril

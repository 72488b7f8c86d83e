#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tondril {

// Reads a pattern (its length the first byte modulo 11) and an old name (the rest, at most
// 255 bytes) from fuzzer input, and applies the rule twice: with the default choices and
// with choices the first byte picks (leading zeros, the extension's case, a text of the
// old name replaced). For an old name that a folder can hold, no new name holds "/" or
// NUL; with the default choices it is never empty, "." or ".."; the extension's case
// changes only the letters after the last dot. Gives the broken invariant, or an empty
// text.
[[nodiscard]] std::string checkRenameRule(const std::uint8_t* data, std::size_t size);

} // namespace tondril

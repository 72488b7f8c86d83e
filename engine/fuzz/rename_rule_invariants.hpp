#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tondril {

// Reads a pattern (its length in the first byte, at most 10) and an old name (the rest,
// at most 255 bytes) from fuzzer input, prepares and applies the rule, and checks what
// must hold of every new name: for an old name that a folder can hold, the new name is
// never empty, never holds "/" or NUL, and is never "." or "..". Gives the broken
// invariant, or an empty text.
[[nodiscard]] std::string checkRenameRule(const std::uint8_t* data, std::size_t size);

} // namespace tondril

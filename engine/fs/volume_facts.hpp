#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tondril {

// How the volume of a folder takes names, as far as it can be known before a run; asked
// once a run, never a file.
struct VolumeFacts {
    std::size_t nameLimit = 255;    // the longest name it takes
    bool limitInUtf16 = false;      // the limit counts UTF-16 units, not bytes
    bool foldsCase = false;         // names that differ only in the case of A-Z are one name
    bool fatNames = false;          // refuses control characters and " * : < > ? \ |
    bool asciiOnly = false;         // refuses every byte above 0x7f
    bool dosDevices = false;        // refuses AUX, CON, NUL, PRN, COM1-9 and LPT1-9
    bool dropsTrailingDots = false; // "a." is "a", and a name may not end in a space

    friend bool operator==(const VolumeFacts&, const VolumeFacts&) = default;
};

// Whether a name is longer than the volume takes.
[[nodiscard]] bool overNameLimit(const VolumeFacts& volume, std::string_view name);
// Whether the volume refuses a name for its characters or its form.
[[nodiscard]] bool refusesName(const VolumeFacts& volume, std::string_view name);
// The name as the volume compares it: two names with one folded form are one name there.
[[nodiscard]] std::string foldedName(const VolumeFacts& volume, std::string_view name);
// A-Z turned into a-z; nothing else changes.
[[nodiscard]] std::string asciiLower(std::string_view name);

} // namespace tondril

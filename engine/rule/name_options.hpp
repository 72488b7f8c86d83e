#pragma once

#include <string>
#include <string_view>

namespace tondril {

// How the extension of a new name, from its last dot, is spelt.
enum class ExtensionCase : unsigned char {
    keep,  // as the pattern leaves it
    lower, // A to Z become a to z, in every locale
    upper, // a to z become A to Z
};

// A running number with as many digits as the run's largest number needs.
inline constexpr int digitsOfLargest = 0;
// The fixed counts of digits a user may choose, leading zeros filling them.
inline constexpr int fewestFixedDigits = 2;
inline constexpr int mostFixedDigits = 6;

// What a run does to names beyond its pattern. The default value makes every name as the
// pattern alone makes it.
struct NameOptions {
    // The fewest digits the running number is written with, leading zeros filling them;
    // a number that needs more is written whole. 1 adds no zeros.
    int digits = 1;
    ExtensionCase extensionCase = ExtensionCase::keep;
    // Every occurrence of find in the old name, case counted, becomes replaceWith before
    // the pattern places the name; an empty find replaces nothing.
    std::string find{};
    std::string replaceWith{};

    friend bool operator==(const NameOptions&, const NameOptions&) = default;
};

// Whether a text may be found in names or put into them: no name holds a "/" or a NUL.
[[nodiscard]] constexpr bool fitsInName(std::string_view text) {
    return text.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Whether a name cannot be given to a file whatever the volume: empty, "." or "..".
[[nodiscard]] constexpr bool isNoName(std::string_view name) {
    return name.empty() || name == "." || name == "..";
}

} // namespace tondril

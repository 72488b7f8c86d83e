#include "engine/fs/unicode_names.hpp"

#include <array>
#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tondril {
namespace {

// Whether Unicode had a character by a version (major, minor); unassigned ones have none.
bool hadBy(UChar32 c, int major, int minor) {
    UVersionInfo age{};
    u_charAge(c, age);
    return age[0] < major || (age[0] == major && age[1] <= minor);
}

// The up-case table of an exFAT or NTFS volume, as its formatting tool writes it: a letter
// of the basic plane maps to its simple upper case where the two map to each other and
// Unicode had both by the table's version.
UChar32 tableUpper(UChar32 c, CaseFolding folding) {
    constexpr UChar32 finalSigma = 0x3c2;
    const int minor = folding == CaseFolding::exfat ? 0 : 1;
    const UChar32 upper = u_toupper(c);
    if (upper == c || c > 0xffff || upper > 0xffff || !hadBy(c, 5, minor) ||
        !hadBy(upper, 5, minor)) {
        return c;
    }
    const bool pair = u_tolower(upper) == c || (folding == CaseFolding::exfat && c == finalSigma);
    return pair ? upper : c;
}

// One character of every spelling the folding takes for one: its lower case where that
// is one of them.
UChar32 foldedCharacter(UChar32 c, CaseFolding folding) {
    switch (folding) {
    case CaseFolding::none:
        return c;
    case CaseFolding::ascii:
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    case CaseFolding::unicode:
        return u_foldCase(c, U_FOLD_CASE_DEFAULT);
    case CaseFolding::exfat:
    case CaseFolding::ntfs:
        break;
    }
    const UChar32 upper = tableUpper(c, folding);
    const UChar32 lower = u_tolower(upper);
    return tableUpper(lower, folding) == upper ? lower : upper;
}

// A UTF-16 surrogate written as UTF-8 would write it: ED A0-BF 80-BF.
bool isSurrogateAt(std::string_view name, std::size_t at) {
    const auto byte = [&](std::size_t offset) {
        return static_cast<unsigned char>(name[at + offset]);
    };
    return at + 3 <= name.size() && byte(0) == 0xed && (byte(1) & 0xe0) == 0xa0 &&
           (byte(2) & 0xc0) == 0x80;
}

// The name with each of its characters mapped; bytes that are not UTF-8 stay as they are.
template <typename Map> std::string mapped(std::string_view name, const Map& map) {
    std::string result;
    result.reserve(name.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            result.append(
                name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
            continue;
        }
        std::array<std::uint8_t, U8_MAX_LENGTH> written{};
        std::int32_t size = 0;
        U8_APPEND_UNSAFE(written.data(), size, map(c));
        result.append(reinterpret_cast<const char*>(written.data()),
                      static_cast<std::size_t>(size));
    }
    return result;
}

} // namespace

std::string foldedCase(CaseFolding folding, std::string_view name) {
    if (folding == CaseFolding::none) {
        return std::string(name);
    }
    return mapped(name, [folding](UChar32 c) { return foldedCharacter(c, folding); });
}

std::string otherCase(std::string_view name) {
    return mapped(name, [](UChar32 c) { return u_islower(c) ? u_toupper(c) : u_tolower(c); });
}

bool takesBytes(NameBytes kind, std::string_view name) {
    if (kind == NameBytes::any) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            if (kind != NameBytes::utf8OrSurrogates ||
                !isSurrogateAt(name, static_cast<std::size_t>(start))) {
                return false;
            }
            at = start + 3;
        }
    }
    return true;
}

} // namespace tondril

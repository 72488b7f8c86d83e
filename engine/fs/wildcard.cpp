#include "engine/fs/wildcard.hpp"

#include <cwctype>

namespace tondril {
namespace {

// A byte that is not part of valid UTF-8 stands for itself, apart from every character.
constexpr char32_t rawByteBase = 0x110000;

struct Decoded {
    char32_t character;
    std::size_t length;
};

Decoded decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {rawByteBase + lead, 1};
    }
    if (at + length > text.size()) {
        return {rawByteBase + lead, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {rawByteBase + lead, 1};
        }
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {rawByteBase + lead, 1};
    }
    return {value, length};
}

char32_t fold(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }
    if (c >= rawByteBase) {
        return c;
    }
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace

WildcardPattern::WildcardPattern(std::string_view pattern) {
    for (std::size_t at = 0; at < pattern.size();) {
        const Decoded decoded = decodeUtf8(pattern, at);
        folded_.push_back(fold(decoded.character));
        at += decoded.length;
    }
    const std::size_t size = folded_.size();
    endsInDotStar_ = size >= 2 && folded_[size - 2] == U'.' && folded_[size - 1] == U'*';
}

bool WildcardPattern::matches(std::string_view name) const {
    if (matchesFrom(folded_.size(), name)) {
        return true;
    }
    return endsInDotStar_ && name.find('.') == std::string_view::npos &&
           matchesFrom(folded_.size() - 2, name);
}

// Matches the first patternEnd characters of the pattern against the whole name, going
// back to the last "*" on a mismatch: at most pattern times name steps, never exponential.
bool WildcardPattern::matchesFrom(std::size_t patternEnd, std::string_view name) const {
    std::size_t p = 0;
    std::size_t n = 0;
    bool afterStar = false;
    std::size_t starP = 0; // where the pattern goes on after the last "*" seen
    std::size_t starN = 0; // where in the name that "*" began to match
    while (n < name.size()) {
        if (p < patternEnd && folded_[p] == U'*') {
            afterStar = true;
            starP = ++p;
            starN = n;
            continue;
        }
        const Decoded decoded = decodeUtf8(name, n);
        if (p < patternEnd && (folded_[p] == U'?' || folded_[p] == fold(decoded.character))) {
            ++p;
            n += decoded.length;
            continue;
        }
        if (!afterStar) {
            return false;
        }
        // Let the last "*" take one more character of the name.
        starN += decodeUtf8(name, starN).length;
        n = starN;
        p = starP;
    }
    while (p < patternEnd && folded_[p] == U'*') {
        ++p;
    }
    return p == patternEnd;
}

} // namespace tondril

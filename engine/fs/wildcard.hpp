#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// One name pattern of a filter mask: "*" matches any run of characters, "?" one
// character, and every other character only itself, case ignored by the user's locale.
// A pattern ending in ".*" also matches a name without any dot, so that "*.*", the
// default mask, matches every name.
class WildcardPattern {
public:
    explicit WildcardPattern(std::string_view pattern);

    [[nodiscard]] bool matches(std::string_view name) const;

private:
    [[nodiscard]] bool matchesFrom(std::size_t patternEnd, std::string_view name) const;

    std::vector<char32_t> folded_;
    bool endsInDotStar_ = false;
};

} // namespace tondril

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// One name pattern of a filter mask: "*" matches any run of characters, "?" one
// character, and every other character only itself, case ignored by the user's locale.
// As on the system the tool was first made for, a pattern ending in ".*" also matches a
// name without any dot, so "*.*" matches every name.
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

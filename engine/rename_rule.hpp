#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tondril {

// The thirteen ways a pattern places the running number, the old name and its literal text.
// Named in the order in which a prepared pattern tests for them.
enum class RenameForm { A, B, C, D, E, F, G, H, I, J, K, L, M };

// A rename pattern made ready once per run.
struct PreparedPattern {
    std::string cleaned;  // the pattern with . ; , : / \ (and NUL) turned into spaces
    std::string literal;  // the cleaned pattern without any "#" or "*"
    std::size_t hash = 0; // 1-based place of the first "#", 0 when there is none
    std::size_t star = 0; // 1-based place of the first "*", 0 when there is none
    RenameForm form = RenameForm::B;
};

struct RenameResult {
    std::string newName;
    bool counterAdvances = false;
};

[[nodiscard]] PreparedPattern preparePattern(std::string_view pattern);

// The new name of one file; counter is the running number for this file.
[[nodiscard]] RenameResult applyRule(const PreparedPattern& pattern, std::string_view oldName,
                                     std::int32_t counter);

} // namespace tondril

#pragma once

#include "engine/rule/name_options.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tondril {

// The thirteen ways a pattern places the running number, the old name and its literal text.
// Named in the order in which a prepared pattern tests for them. "Text" is all of the
// pattern but its # and *, gathered in one piece; "before the dot" is before the old
// name's first dot. Each example renames a.txt with the running number 1.
enum class RenameForm {
    A, // no #, * first: the text before the dot, as in `*-x` (a-x.txt)
    B, // no #, * later or none: text, old name, as in `x-*` (x-a.txt)
    C, // # alone: number, extension, as in `#` (1.txt)
    D, // # first, no *: number, text, extension, as in `#-x` (1-x.txt)
    E, // # later, no *: text, number, extension, as in `x-#` (x-1.txt)
    F, // * and # alone: the number before the dot, as in `*#` (a1.txt)
    G, // * first, # second, more: number then text before the dot, as in `*#-x` (a1-x.txt)
    H, // * first, # later: text then number before the dot, as in `*-#` (a-1.txt)
    I, // * later, # after it: text, old name, the number before the dot, as in `x*#` (xa1.txt)
    J, // # later, * after it: text, number, old name, as in `x#*` (x1a.txt)
    K, // # and * alone: number, old name, as in `#*` (1a.txt)
    L, // # first, * second, more: number, old name, text before the dot, as in `#*x` (1ax.txt)
    M, // # first, * later: number, text, old name, as in `#-*` (1-a.txt)
};

// A rename pattern made ready once per run, with the run's choices and its number of lines.
struct PreparedPattern {
    std::string cleaned;         // the pattern with . ; , : / \ (and NUL) turned into spaces
    std::string literal;         // the cleaned pattern without any "#" or "*"
    std::size_t numberPlace = 0; // 1-based place of the first "#", 0 when there is none
    std::size_t namePlace = 0;   // 1-based place of the first "*", 0 when there is none
    RenameForm form = RenameForm::B;
    NameOptions options;
    std::size_t lineCount = 1; // the lines the run names: its largest number is the last's
};

struct RenameResult {
    std::string newName;
    bool counterAdvances = false;
};

[[nodiscard]] PreparedPattern preparePattern(std::string_view pattern,
                                             const NameOptions& options = {},
                                             std::size_t lineCount = 1);

// What a run calls the line at place index among its selected lines (0 the first), and
// whether the counter moves on after it. The running number of a numbering pattern is
// startNumber + index: every line moves the counter on, whatever becomes of its move.
// The text to find is replaced in the old name first; the extension's case is set last.
[[nodiscard]] RenameResult nameOfLine(const PreparedPattern& pattern, std::int32_t startNumber,
                                      std::size_t index, std::string_view oldName);

} // namespace tondril

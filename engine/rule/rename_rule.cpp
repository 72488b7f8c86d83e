/*
 * Turns a rename pattern and one old file name into that file's new name. preparePattern works on
 * the pattern once per run: it turns path and cut-off characters into spaces, strips every # and *
 * to leave the literal text, records where the first of each sits and picks one of the thirteen
 * forms from those places. For each selected line, nameOfLine gets the running number from the
 * line's index, replaces the find text in the old name, lets applyRule assemble the name by the
 * form, and sets the extension's case last.
 */
#include "engine/rule/rename_rule.hpp"

#include <algorithm>
#include <span>

namespace tondril {
namespace {

// Characters that would make the new name a path, or cut it short, become spaces.
// NUL is among them because a name can never hold it.
bool isCleaned(char c) {
    return c == '.' || c == ';' || c == ',' || c == ':' || c == '/' || c == '\\' || c == '\0';
}

// 1-based so that 0 can mean absent: for "#-*", '#' gives 1 and '*' gives 3.
std::size_t firstPlace(std::string_view text, char c) {
    const std::size_t index = text.find(c);
    return index == std::string_view::npos ? 0 : index + 1;
}

// Tests in enum order: no number, then no name, then a number after the first place, else a number
// first. For "#-*" (number 1, name 3, length 3) every earlier test fails and M is chosen. length
// counts the # and * too, so length 1 with the number first means the pattern is "#" alone.
RenameForm chooseForm(std::size_t numberPlace, std::size_t namePlace, std::size_t length) {
    if (numberPlace == 0) {
        return namePlace == 1 ? RenameForm::A : RenameForm::B;
    }
    if (namePlace == 0) {
        if (numberPlace == 1) {
            return length <= 1 ? RenameForm::C : RenameForm::D;
        }
        return RenameForm::E;
    }
    if (numberPlace >= 2) {
        if (namePlace == 1) {
            if (numberPlace == 2) {
                return length <= 2 ? RenameForm::F : RenameForm::G;
            }
            return RenameForm::H;
        }
        return namePlace < numberPlace ? RenameForm::I : RenameForm::J;
    }
    if (namePlace == 2) {
        return length <= 2 ? RenameForm::K : RenameForm::L;
    }
    return RenameForm::M;
}

// Puts text in front of the first dot of name, or at its very start when it has none.
std::string insertBeforeFirstDot(std::string_view name, std::string_view text) {
    std::string result(name);
    const std::size_t dot = result.find('.');
    // Without a dot, "x" put into "a" gives "xa".
    result.insert(dot == std::string::npos ? 0 : dot, text);
    return result;
}

// From the last dot to the end, the dot included; empty without a dot.
std::string_view extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string result;
    result.reserve(a.size() + b.size() + c.size());
    result.append(a).append(b).append(c);
    return result;
}

// The new name of one file; number is the running number's text for this file.
RenameResult applyRule(const PreparedPattern& pattern, std::string_view oldName,
                       std::string_view number) {
    const std::string_view literal = pattern.literal;
    switch (pattern.form) {
    case RenameForm::A:
        return {insertBeforeFirstDot(oldName, literal), false};
    case RenameForm::B:
        return {concat(literal, oldName), false};
    case RenameForm::C:
        return {concat(number, extensionOf(oldName)), true};
    case RenameForm::D:
        return {concat(number, literal, extensionOf(oldName)), true};
    case RenameForm::E:
        return {concat(literal, number, extensionOf(oldName)), true};
    case RenameForm::F:
        return {insertBeforeFirstDot(oldName, number), true};
    case RenameForm::G:
        return {insertBeforeFirstDot(insertBeforeFirstDot(oldName, number), literal), true};
    case RenameForm::H:
        return {insertBeforeFirstDot(insertBeforeFirstDot(oldName, literal), number), true};
    case RenameForm::I:
        return {insertBeforeFirstDot(concat(literal, oldName), number), true};
    case RenameForm::J:
        return {concat(literal, number, oldName), true};
    case RenameForm::K:
        return {concat(number, oldName), true};
    case RenameForm::L:
        return {concat(number, insertBeforeFirstDot(oldName, literal)), true};
    case RenameForm::M:
        return {concat(number, literal, oldName), true};
    }
    // Reached only for a value outside the enumerators: the old name is kept and the counter
    // stays.
    return {std::string(oldName), false};
}

// Only the forms without "#" leave the counter where it is.
bool numbers(RenameForm form) {
    return form != RenameForm::A && form != RenameForm::B;
}

// The digits the run's numbers are written with at least.
std::size_t digitsOfRun(const PreparedPattern& pattern, std::int32_t startNumber) {
    // Any fixed choice is used as it stands, except that a value below 1 counts as 1.
    if (pattern.options.digits != digitsOfLargest) {
        return static_cast<std::size_t>(std::max(pattern.options.digits, 1));
    }
    // Worked in 64 bits so that a high start cannot overflow. Start 95 with 10 lines gives a
    // largest number of 104, so 3 digits. A line count of 0 counts as 1.
    const std::int64_t largest =
        std::int64_t{startNumber} +
        static_cast<std::int64_t>(std::max<std::size_t>(pattern.lineCount, 1)) - 1;
    return std::to_string(largest).size();
}

std::string numberText(std::int32_t counter, std::size_t digits) {
    std::string text = std::to_string(counter);
    // Counter 7 with 3 digits gives "007"; 1234 with 3 digits stays "1234".
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

// Every occurrence of find, left to right, none overlapping the one before.
std::string replacedIn(std::string_view name, std::string_view find, std::string_view with) {
    std::string result;
    std::size_t from = 0;
    // find must not be empty, because from would never move on; nameOfLine calls this only with a
    // non-empty find. For example, "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = name.find(find); at != std::string_view::npos;
         at = name.find(find, from)) {
        result.append(name.substr(from, at - from)).append(with);
        from = at + find.size();
    }
    return result.append(name.substr(from));
}

// ASCII's letters only, so that no locale changes them (a Turkish I stays an I's pair).
void spellExtension(std::string& name, ExtensionCase extensionCase) {
    const std::size_t dot = name.rfind('.');
    if (extensionCase == ExtensionCase::keep || dot == std::string::npos) {
        return;
    }
    // The span starts at the dot itself, which neither case changes.
    for (char& c : std::span(name).subspan(dot)) {
        if (extensionCase == ExtensionCase::lower && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (extensionCase == ExtensionCase::upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

} // namespace

PreparedPattern preparePattern(std::string_view pattern, const NameOptions& options,
                               std::size_t lineCount) {
    PreparedPattern prepared;
    prepared.options = options;
    prepared.lineCount = lineCount;
    prepared.cleaned.assign(pattern);
    // replace_if swaps one character for one, so cleaned keeps the pattern's length and places
    // counted in it match the pattern's own.
    std::replace_if(prepared.cleaned.begin(), prepared.cleaned.end(), isCleaned, ' ');
    // literal keeps the spaces, so a cleaned "." stays in the new name as a space.
    std::remove_copy_if(prepared.cleaned.begin(), prepared.cleaned.end(),
                        std::back_inserter(prepared.literal),
                        [](char c) { return c == '#' || c == '*'; });
    prepared.numberPlace = firstPlace(prepared.cleaned, '#');
    prepared.namePlace = firstPlace(prepared.cleaned, '*');
    prepared.form = chooseForm(prepared.numberPlace, prepared.namePlace, prepared.cleaned.size());
    return prepared;
}

RenameResult nameOfLine(const PreparedPattern& pattern, std::int32_t startNumber, std::size_t index,
                        std::string_view oldName) {
    // A pattern without # keeps startNumber; its number text is still built but forms A and B
    // never use it.
    const std::int32_t counter =
        numbers(pattern.form) ? startNumber + static_cast<std::int32_t>(index) : startNumber;
    const NameOptions& options = pattern.options;
    // replaced stays empty when there is nothing to find, and the old name is passed through
    // unchanged.
    const std::string replaced = options.find.empty()
                                     ? std::string()
                                     : replacedIn(oldName, options.find, options.replaceWith);
    RenameResult result =
        applyRule(pattern, options.find.empty() ? oldName : std::string_view(replaced),
                  numberText(counter, digitsOfRun(pattern, startNumber)));
    // Applied to the finished name, so the new name's last dot marks the extension, wherever the
    // pattern put it.
    spellExtension(result.newName, options.extensionCase);
    return result;
}

} // namespace tondril

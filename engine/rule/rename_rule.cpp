#include "engine/rule/rename_rule.hpp"

#include <algorithm>

namespace tondril {
namespace {

// Characters that would make the new name a path, or cut it short, become spaces.
// NUL is among them because a name can never hold it.
bool isCleaned(char c) {
    return c == '.' || c == ';' || c == ',' || c == ':' || c == '/' || c == '\\' || c == '\0';
}

std::size_t firstPlace(std::string_view text, char c) {
    const std::size_t index = text.find(c);
    return index == std::string_view::npos ? 0 : index + 1;
}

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

// The new name of one file; counter is the running number for this file.
RenameResult applyRule(const PreparedPattern& pattern, std::string_view oldName,
                       std::int32_t counter) {
    const std::string_view literal = pattern.literal;
    const std::string number = std::to_string(counter);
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
    return {std::string(oldName), false};
}

// Only the forms without "#" leave the counter where it is.
bool numbers(RenameForm form) {
    return form != RenameForm::A && form != RenameForm::B;
}

} // namespace

PreparedPattern preparePattern(std::string_view pattern) {
    PreparedPattern prepared;
    prepared.cleaned.assign(pattern);
    std::replace_if(prepared.cleaned.begin(), prepared.cleaned.end(), isCleaned, ' ');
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
    const std::int32_t counter =
        numbers(pattern.form) ? startNumber + static_cast<std::int32_t>(index) : startNumber;
    return applyRule(pattern, oldName, counter);
}

} // namespace tondril

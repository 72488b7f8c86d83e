#include "engine/fuzz/rename_rule_invariants.hpp"

#include "engine/rule/rename_rule.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace tondril {
namespace {

bool folderCanHold(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

char asciiCased(char c, ExtensionCase extensionCase) {
    if (extensionCase == ExtensionCase::lower && c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    if (extensionCase == ExtensionCase::upper && c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    return c;
}

// The choices a case is also tried with, picked by its first byte beyond the pattern's
// length, so that every input also tries leading zeros, an extension's case and a text
// replaced in the old name.
NameOptions optionsOf(std::uint8_t choice, std::string_view oldName) {
    constexpr std::array digits{1, digitsOfLargest, 3, 6};
    constexpr std::array cases{ExtensionCase::keep, ExtensionCase::lower, ExtensionCase::upper};
    const unsigned pick = choice / 11u;
    NameOptions options;
    options.digits = digits.at(pick % digits.size());
    options.extensionCase = cases.at(pick / digits.size() % cases.size());
    const std::string_view find = oldName.substr(0, 1 + pick % 2);
    if (pick >= digits.size() * cases.size() && fitsInName(find)) {
        options.find.assign(find);
        options.replaceWith = pick % 3 == 0 ? "" : "-";
    }
    return options;
}

// What holds of every new name a folder's old name gets. A replaced text may leave no name
// at all; the run keeps the file's name then, so only the default choices must give one.
std::string brokenIn(std::string_view newName, bool mustBeAName) {
    if (newName.find('/') != std::string::npos) {
        return "new name holds /";
    }
    if (newName.find('\0') != std::string::npos) {
        return "new name holds NUL";
    }
    if (mustBeAName && isNoName(newName)) {
        return newName.empty() ? "empty new name" : "new name is " + std::string(newName);
    }
    return {};
}

// The extension's case changes the letters A-Z after the last dot and nothing else.
std::string brokenExtension(std::string_view kept, std::string_view spelt,
                            ExtensionCase extensionCase) {
    const std::size_t dot = kept.rfind('.');
    const std::size_t end = dot == std::string_view::npos ? kept.size() : dot;
    if (kept.size() != spelt.size() || kept.substr(0, end) != spelt.substr(0, end)) {
        return "extension case changed more than the extension";
    }
    for (std::size_t at = end; at < kept.size(); ++at) {
        if (asciiCased(kept[at], extensionCase) != spelt[at]) {
            return "extension case spelt a byte wrongly";
        }
    }
    return {};
}

} // namespace

std::string checkRenameRule(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    const std::size_t patternLength = std::min<std::size_t>({data[0] % 11u, size - 1});
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view pattern = bytes.substr(0, patternLength);
    const std::string_view oldName = bytes.substr(patternLength, 255);

    const NameOptions chosen = optionsOf(data[0], oldName);
    NameOptions keptCase = chosen;
    keptCase.extensionCase = ExtensionCase::keep;
    constexpr std::size_t lines = 1000;
    const PreparedPattern plain = preparePattern(pattern);
    const PreparedPattern withChoices = preparePattern(pattern, chosen, lines);
    const PreparedPattern withCaseKept = preparePattern(pattern, keptCase, lines);
    for (const std::int32_t counter : {1, 7, 999999}) {
        const std::string newName = nameOfLine(plain, counter, 0, oldName).newName;
        const std::string chosenName = nameOfLine(withChoices, counter, 0, oldName).newName;
        const std::string keptName = nameOfLine(withCaseKept, counter, 0, oldName).newName;
        if (!folderCanHold(oldName)) {
            continue; // no folder holds such a name: only "does not crash" applies
        }
        for (const std::string& broken :
             {brokenIn(newName, true), brokenIn(chosenName, chosen.find.empty()),
              brokenExtension(keptName, chosenName, chosen.extensionCase)}) {
            if (!broken.empty()) {
                return broken;
            }
        }
    }
    return {};
}

} // namespace tondril

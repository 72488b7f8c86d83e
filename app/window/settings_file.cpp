/*
 * Reads and writes the Options menu's choices as a small text file named settings, kept in a
 * folder of Tondril's own. The file begins with a line naming the format and its version, then has
 * one "name value" line for each choice, with texts percent-encoded so that spaces and line feeds
 * cannot break the lines. Reading is all or nothing. A missing folder or file gives the defaults
 * with no message, while a foreign, unreadable, other-version or damaged file gives the defaults
 * plus a message. Writing builds the whole text first and commits it through AtomicFile.
 */
#include "app/window/settings_file.hpp"

#include "engine/fs/atomic_file.hpp"

#include <QByteArray>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace tondril {
namespace {

constexpr std::string_view fileName = "settings";
constexpr std::string_view firstWord = "tondril settings ";
constexpr std::string_view version = "1";
// Far beyond what the choices take; a larger file is not ours.
constexpr std::size_t largest = std::size_t{64} * 1024;

constexpr std::array<std::pair<std::string_view, ExtensionCase>, 3> extensionCases{{
    {"keep", ExtensionCase::keep},
    {"lower", ExtensionCase::lower},
    {"upper", ExtensionCase::upper},
}};
constexpr std::array<std::pair<std::string_view, NameOrder>, 2> orders{{
    {"name", NameOrder::name},
    {"natural", NameOrder::natural},
}};

// A value not in the table is written as the table's first word, "keep" or "name".
template <typename Value, std::size_t size>
std::string_view wordOf(const std::array<std::pair<std::string_view, Value>, size>& words,
                        Value value) {
    for (const auto& [word, meant] : words) {
        if (meant == value) {
            return word;
        }
    }
    return words.front().first;
}

template <typename Value, std::size_t size>
std::optional<Value> valueOf(const std::array<std::pair<std::string_view, Value>, size>& words,
                             std::string_view word) {
    for (const auto& [known, value] : words) {
        if (known == word) {
            return value;
        }
    }
    return std::nullopt;
}

std::string encoded(const std::string& text) {
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

// Decoding accepts any percent-encoding, but a result that fitsInName refuses makes the line, and
// so the whole file, count as damaged.
std::optional<std::string> decoded(std::string_view text) {
    std::string bytes = QByteArray::fromPercentEncoding(
                            QByteArray(text.data(), static_cast<qsizetype>(text.size())))
                            .toStdString();
    return fitsInName(bytes) ? std::optional(std::move(bytes)) : std::nullopt;
}

// "none" means 1 and "auto" means digitsOfLargest; any other word must be a whole decimal number
// within the fixed range, so "3" is taken but "3x" or " 3" is refused.
std::optional<int> digitsOf(std::string_view word) {
    if (word == "none") {
        return 1;
    }
    if (word == "auto") {
        return digitsOfLargest;
    }
    int digits = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), digits);
    if (error != std::errc() || end != word.data() + word.size() || digits < fewestFixedDigits ||
        digits > mostFixedDigits) {
        return std::nullopt;
    }
    return digits;
}

std::string digitsWord(int digits) {
    if (digits == digitsOfLargest) {
        return "auto";
    }
    // Any value of 1 or less is written as "none", which reads back as 1.
    return digits <= 1 ? "none" : std::to_string(digits);
}

// Takes one "name value" line into the choices; false when it is not one of ours.
bool takeLine(std::string_view line, NameChoices& choices) {
    // Splits at the first space only; percent-encoded values hold no spaces of their own.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return false;
    }
    const std::string_view name = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (name == "digits") {
        const std::optional<int> digits = digitsOf(value);
        choices.names.digits = digits.value_or(1);
        return digits.has_value();
    }
    if (name == "extension") {
        const std::optional<ExtensionCase> extension = valueOf(extensionCases, value);
        choices.names.extensionCase = extension.value_or(ExtensionCase::keep);
        return extension.has_value();
    }
    if (name == "order") {
        const std::optional<NameOrder> order = valueOf(orders, value);
        choices.order = order.value_or(NameOrder::name);
        return order.has_value();
    }
    // Both texts share one decoding; the conditional picks which field receives it.
    if (name == "find" || name == "replace-with") {
        std::optional<std::string> text = decoded(value);
        (name == "find" ? choices.names.find : choices.names.replaceWith) = text.value_or("");
        return text.has_value();
    }
    return false;
}

QString asAtFirst(const QString& why) {
    return QStringLiteral("The settings file %1: the options are as at first.").arg(why);
}

std::string settingsText(const NameChoices& choices) {
    // Every choice is written each time, even at its default, in the order digits, extension,
    // find, replace-with, order; reading takes them in any order, and a repeated name keeps its
    // last value.
    std::string text = std::string(firstWord) + std::string(version) + "\n";
    text += "digits " + digitsWord(choices.names.digits) + "\n";
    text += "extension " + std::string(wordOf(extensionCases, choices.names.extensionCase)) + "\n";
    text += "find " + encoded(choices.names.find) + "\n";
    text += "replace-with " + encoded(choices.names.replaceWith) + "\n";
    text += "order " + std::string(wordOf(orders, choices.order)) + "\n";
    return text;
}

} // namespace

SettingsRead readSettings(FileSystem& fileSystem, const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    // A missing folder means there is nothing saved yet: the defaults, with no message.
    const OwnFolderResult opened = fileSystem.openOwnFolder(folder, false);
    if (opened.failure == Failure::notFound) {
        return {};
    }
    if (opened.failure != Failure::none || opened.foreign) {
        return {{}, asAtFirst(QStringLiteral("cannot be read (its folder is not Tondril's own)"))};
    }
    // One byte beyond largest is asked for, so that an oversized file shows up as longer than
    // largest below and is judged damaged.
    const std::optional<std::string> bytes =
        readWhole(fileSystem, opened.folder, std::string(fileName), largest + 1);
    if (!bytes) {
        // readWhole gives no reason, so the file is opened again only to tell a missing file
        // (silent defaults) from one that cannot be read.
        const SourceResult file = fileSystem.openFileIn(opened.folder, std::string(fileName));
        if (file.failure == Failure::notFound) {
            return {};
        }
        return {{}, asAtFirst(QStringLiteral("cannot be read"))};
    }
    const std::string_view text = *bytes;
    const std::size_t firstEnd = text.find('\n');
    const std::string_view first = text.substr(0, firstEnd);
    // The right first word with another version is told as such; a first line without the word
    // falls to the damaged check.
    if (first.starts_with(firstWord) && first.substr(firstWord.size()) != version) {
        return {{}, asAtFirst(QStringLiteral("is of another version of Tondril"))};
    }
    NameChoices choices;
    // Whole needs the exact first line, a line feed after it, at most largest bytes and a final
    // line feed: "tondril settings 1\ndigits 3" lacks the last line feed and is damaged.
    bool whole = first == std::string(firstWord) + std::string(version) &&
                 firstEnd != std::string_view::npos && text.size() <= largest &&
                 text.back() == '\n';
    // Each later line must be one of ours; an empty line, an unknown name or a bad value stops the
    // loop and discards every choice read so far.
    for (std::size_t start = firstEnd + 1; whole && start < text.size();) {
        const std::size_t end = text.find('\n', start);
        whole = takeLine(text.substr(start, end - start), choices);
        start = end + 1;
    }
    if (!whole) {
        return {{}, asAtFirst(QStringLiteral("is damaged"))};
    }
    return {choices, {}};
}

Failure writeSettings(FileSystem& fileSystem, const std::string& folder,
                      const NameChoices& choices) {
    // With no folder to write into, the failure is notFound.
    if (folder.empty()) {
        return Failure::notFound;
    }
    const OwnFolderResult opened = fileSystem.openOwnFolder(folder, true);
    if (opened.failure != Failure::none) {
        return opened.failure;
    }
    // A folder that opens but is not Tondril's own is refused with accessDenied rather than
    // written into.
    if (opened.foreign) {
        return Failure::accessDenied;
    }
    AtomicFile file(fileSystem, opened.folder, std::string(fileName));
    file.append(settingsText(choices));
    return file.commit();
}

} // namespace tondril

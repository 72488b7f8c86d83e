/*
 * Registers the options of a windowless run on a QCommandLineParser and turns what the parser
 * found into a CommandLineCall, or into the message of a wrong call. addCallOptions must run
 * before parsing, and readCommandLineCall after it. readCommandLineCall first checks which options
 * go together, then validates each value in a fixed order and stops at the first wrong one. Values
 * that become name bytes (pattern, filter, find, replace-with) are read again from argv by
 * rawValue so no byte is lost, while numbers and words come from the parser's QString. takesValue
 * must list exactly the options registered with a value name.
 */
#include "app/cli/command_line_options.hpp"

#include "app/cli/shell_quote.hpp"
#include "app/shared/user_characters.hpp"
#include "engine/rule/name_options.hpp"
#include "engine/rule/rule_limits.hpp"

#include <QCommandLineParser>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

namespace tondril {
namespace {

// The last value given to a long option, from argv itself so that no byte is lost on the
// way through QString; the parser has already checked that there is one.
std::string rawValue(int argc, char* argv[], const QString& name) {
    // Each option here is looked up by the first of its names, which for every option that takes a
    // value is its long name.
    const std::string option = "--" + name.toStdString();
    std::string value;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Stops where the parser stops taking options. A value that is itself "--", as in "--find
        // --", was already consumed by ++index below and does not end the scan.
        if (argument == "--") {
            break;
        }
        // A later occurrence overwrites an earlier one, as the parser's value() does: "--filter
        // '*.jpg' --filter=*.png" gives "*.png".
        if (argument == option && index + 1 < argc) {
            value = argv[++index];
        } else if (argument.starts_with(option + "=")) {
            value = argument.substr(option.size() + 1);
        }
    }
    return value;
}

// Characters as the window's boxes count them.
qsizetype characters(const std::string& bytes) {
    // Decoded with the same local 8-bit encoding the parser was given, so counts match what the
    // parser saw.
    return userCharacters(QString::fromLocal8Bit(bytes));
}

// The word an option was given, quoted for the message of a wrong call.
QString quotedValue(int argc, char* argv[], const QCommandLineOption& option) {
    // Taken from argv and shell-quoted, so the message shows the value's own bytes rather than the
    // parser's decoded text.
    return QString::fromStdString(shellQuoted(rawValue(argc, argv, option.names().front())));
}

// One of the words an option takes, or none.
template <typename Choice>
std::optional<Choice> chosen(const QString& value,
                             std::initializer_list<std::pair<const char*, Choice>> words) {
    // The comparison is exact and case-sensitive, so "Natural" is a wrong value; the first listed
    // word that matches wins.
    for (const auto& [word, choice] : words) {
        if (value == QLatin1String(word)) {
            return choice;
        }
    }
    return std::nullopt;
}

// The order and the choices beyond the pattern; the message of a wrong one.
std::optional<QString> readNameChoices(const QCommandLineParser& parser, const CallOptions& options,
                                       int argc, char* argv[], CommandLineCall& call) {
    if (parser.isSet(options.sort)) {
        const std::optional<NameOrder> order =
            chosen<NameOrder>(parser.value(options.sort),
                              {{"name", NameOrder::name}, {"natural", NameOrder::natural}});
        if (!order) {
            return QStringLiteral("--sort takes natural or name, not %1")
                .arg(quotedValue(argc, argv, options.sort));
        }
        call.order = *order;
    }
    NameOptions& names = call.nameOptions;
    if (parser.isSet(options.digits)) {
        const QString text = parser.value(options.digits);
        bool number = false;
        // toInt fails on an empty value and on "auto", and number is tested before front(), so
        // front() is never read on an empty string.
        const int digits = text.toInt(&number);
        if (text == QLatin1String("auto")) {
            names.digits = digitsOfLargest;
        } else if (number && text.front().isDigit() && digits >= 1 && digits <= mostFixedDigits) {
            names.digits = digits;
        } else {
            return QStringLiteral("--digits takes auto or a whole number from 1 to %1, not %2")
                .arg(mostFixedDigits)
                .arg(quotedValue(argc, argv, options.digits));
        }
    }
    if (parser.isSet(options.extension)) {
        const std::optional<ExtensionCase> extensionCase =
            chosen<ExtensionCase>(parser.value(options.extension), {{"lower", ExtensionCase::lower},
                                                                    {"upper", ExtensionCase::upper},
                                                                    {"keep", ExtensionCase::keep}});
        if (!extensionCase) {
            return QStringLiteral("--extension takes lower, upper or keep, not %1")
                .arg(quotedValue(argc, argv, options.extension));
        }
        names.extensionCase = *extensionCase;
    }
    // Either both options are given or neither; one alone is a wrong call.
    if (parser.isSet(options.find) != parser.isSet(options.replaceWith)) {
        return QStringLiteral("--find and --replace-with go together");
    }
    if (parser.isSet(options.find)) {
        // Both texts keep their argv bytes. The text to find must not be empty, but the
        // replacement may be empty.
        names.find = rawValue(argc, argv, options.find.names().front());
        names.replaceWith = rawValue(argc, argv, options.replaceWith.names().front());
        if (names.find.empty()) {
            return QStringLiteral("the text to find must not be empty");
        }
        // find is checked before replace-with, so the message names the first of the two that
        // fitsInName rejects.
        for (const auto& [text, option] :
             {std::pair{&names.find, "--find"}, std::pair{&names.replaceWith, "--replace-with"}}) {
            if (!fitsInName(*text)) {
                return QStringLiteral("%1 cannot hold a /: no name can").arg(QLatin1String(option));
            }
        }
    }
    return std::nullopt;
}

} // namespace

// The braces fill CallOptions in member order. Entries with a third string (the value name) take a
// value and so belong in takesValue. dry-run alone also has the short name -n.
CallOptions addCallOptions(QCommandLineParser& parser) {
    CallOptions options{
        {QStringLiteral("rename"),
         QStringLiteral("Renames the files the filter lists in FOLDER by PATTERN without a "
                        "window: # is a running number, * the old name, the rest literal text "
                        "(at most %1 characters).")
             .arg(patternLimit),
         QStringLiteral("PATTERN")},
        {QStringLiteral("start"),
         QStringLiteral("The number the first file gets, %1 to %2; by default 1.")
             .arg(lowestStartNumber)
             .arg(highestStartNumber),
         QStringLiteral("N")},
        {QStringLiteral("filter"),
         QStringLiteral("Name patterns separated by ;, with * and ? (at most %1 characters); "
                        "by default *.*.")
             .arg(filterLimit),
         QStringLiteral("MASK")},
        {QStringLiteral("sort"),
         QStringLiteral("The order of the files, and so of their numbers: name (the default) "
                        "compares names as the locale does, case ignored; natural compares the "
                        "digits in names by their value, so Holiday-2 comes before Holiday-10."),
         QStringLiteral("ORDER")},
        {QStringLiteral("digits"),
         QStringLiteral("Leading zeros for the running number: auto gives it as many digits as "
                        "the run's largest number needs (Trip-001 to Trip-203), a number from "
                        "%1 to %2 that many at least; by default 1, no leading zeros.")
             .arg(fewestFixedDigits)
             .arg(mostFixedDigits),
         QStringLiteral("auto|N")},
        {QStringLiteral("extension"),
         QStringLiteral("The case of the new name's extension, from its last dot: lower "
                        "(IMG_0001.JPG under # becomes 1.jpg), upper, or keep (the default)."),
         QStringLiteral("CASE")},
        {QStringLiteral("find"),
         QStringLiteral("Text to replace in each old name before the pattern places it, every "
                        "occurrence, case counted; goes with --replace-with."),
         QStringLiteral("TEXT")},
        {QStringLiteral("replace-with"),
         QStringLiteral("What --find's text becomes, which may be empty: --find IMG_ "
                        "--replace-with '' under * makes IMG_0001.JPG into 0001.JPG."),
         QStringLiteral("TEXT")},
        {QStringLiteral("no-backup"),
         QStringLiteral("Does not copy the files into a backup folder first.")},
        {{QStringLiteral("n"), QStringLiteral("dry-run")},
         QStringLiteral("Prints the lines the run would print, and its count, and changes "
                        "nothing.")},
        {QStringLiteral("undo"),
         QStringLiteral("Gives the files of the last run in FOLDER their old names back.")},
        {QStringLiteral("redo"), QStringLiteral("Makes the run again that --undo undid.")},
        {QStringLiteral("null"),
         QStringLiteral("For scripts: prints each file's old and new name each ended by a NUL "
                        "byte in place of its line, unquoted, and the lines of files that keep "
                        "their names on standard error. Read them with LC_ALL=C and "
                        "read -r -d ''; never give a line to eval, where -> redirects.")},
    };
    // Until this call the parser does not know these options. Help lists them in this order, after
    // --help and --version, which parseCommandLine adds first.
    parser.addOptions({options.rename, options.start, options.filter, options.sort, options.digits,
                       options.extension, options.find, options.replaceWith, options.noBackup,
                       options.dryRun, options.undo, options.redo, options.null});
    return options;
}

// Only the separate form "--sort" returns true; "--sort=natural" and flags return false, because
// their next argument is not their value. If an option with a value were missing from this list,
// positionalArguments would take its value for a folder.
bool takesValue(const CallOptions& options, std::string_view argument) {
    for (const QCommandLineOption* option :
         {&options.rename, &options.start, &options.filter, &options.sort, &options.digits,
          &options.extension, &options.find, &options.replaceWith}) {
        if (argument == "--" + option->names().front().toStdString()) {
            return true;
        }
    }
    return false;
}

std::variant<std::monostate, CommandLineCall, QString>
readCommandLineCall(const QCommandLineParser& parser, const CallOptions& options, int argc,
                    char* argv[]) {
    const bool rename = parser.isSet(options.rename);
    const bool undo = parser.isSet(options.undo);
    const bool redo = parser.isSet(options.redo);
    // --null is left out because it also goes with --undo and --redo.
    const bool runOptions = parser.isSet(options.start) || parser.isSet(options.filter) ||
                            parser.isSet(options.sort) || parser.isSet(options.digits) ||
                            parser.isSet(options.extension) || parser.isSet(options.find) ||
                            parser.isSet(options.replaceWith) || parser.isSet(options.noBackup) ||
                            parser.isSet(options.dryRun);
    // Checked first, so combining run kinds is reported before any stray option.
    if (int(rename) + int(undo) + int(redo) > 1) {
        return QStringLiteral("--rename, --undo and --redo go one at a time");
    }
    if (!rename && !undo && !redo && parser.isSet(options.null)) {
        return QStringLiteral("--null goes with --rename, --undo or --redo");
    }
    if (!rename && runOptions) {
        return QStringLiteral("--start, --filter, --sort, --digits, --extension, --find, "
                              "--replace-with, --no-backup and --dry-run go with --rename");
    }
    CommandLineCall call;
    // Undo and redo read nothing else: their run needs only the state folder and the NUL choice.
    if (undo || redo) {
        call.kind = undo ? RunKind::undo : RunKind::redo;
        call.nulEnded = parser.isSet(options.null);
        return call;
    }
    // No run option at all gives no call, and the caller goes on without one.
    if (!rename) {
        return std::monostate{};
    }
    call.pattern = rawValue(argc, argv, options.rename.names().front());
    if (call.pattern.empty()) {
        return QStringLiteral("the pattern must not be empty");
    }
    // The limit counts characters, not bytes, so a name with multi-byte characters is not refused
    // for its byte length.
    if (const qsizetype length = characters(call.pattern); length > patternLimit) {
        return QStringLiteral("the pattern may have at most %1 characters, not %2")
            .arg(patternLimit)
            .arg(length);
    }
    if (parser.isSet(options.start)) {
        const QString text = parser.value(options.start);
        bool number = false;
        const int start = text.toInt(&number);
        // The same test as for --digits: the value must be all digits, with no sign, and lie
        // within the inclusive range.
        if (!number || !text.front().isDigit() || start < lowestStartNumber ||
            start > highestStartNumber) {
            return QStringLiteral("the start number must be a whole number from %1 to %2, not %3")
                .arg(lowestStartNumber)
                .arg(highestStartNumber)
                .arg(QString::fromStdString(
                    shellQuoted(rawValue(argc, argv, options.start.names().front()))));
        }
        call.startNumber = start;
    }
    if (parser.isSet(options.filter)) {
        // When --filter is absent, mask keeps defaultFilter from CommandLineCall.
        call.mask = rawValue(argc, argv, options.filter.names().front());
        if (const qsizetype length = characters(call.mask); length > filterLimit) {
            return QStringLiteral("the filter may have at most %1 characters, not %2")
                .arg(filterLimit)
                .arg(length);
        }
    }
    // On failure the partly filled call is dropped and only the message is returned.
    if (std::optional<QString> wrong = readNameChoices(parser, options, argc, argv, call)) {
        return *wrong;
    }
    call.backup = !parser.isSet(options.noBackup);
    // --dry-run makes the run a forecast; otherwise it renames.
    call.kind = parser.isSet(options.dryRun) ? RunKind::forecast : RunKind::rename;
    call.nulEnded = parser.isSet(options.null);
    return call;
}

} // namespace tondril

#include "app/cli/command_line_options.hpp"

#include "app/cli/shell_quote.hpp"
#include "app/shared/user_characters.hpp"
#include "engine/rule/rule_limits.hpp"

#include <QCommandLineParser>
#include <cstring>

namespace tondril {
namespace {

// The last value given to a long option, from argv itself so that no byte is lost on the
// way through QString; the parser has already checked that there is one.
std::string rawValue(int argc, char* argv[], const QString& name) {
    const std::string option = "--" + name.toStdString();
    std::string value;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--") {
            break;
        }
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
    return userCharacters(QString::fromLocal8Bit(bytes));
}

} // namespace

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
        {QStringLiteral("no-backup"),
         QStringLiteral("Does not copy the files into a backup folder first.")},
        {{QStringLiteral("n"), QStringLiteral("dry-run")},
         QStringLiteral("Prints the lines the run would print, and its count, and changes "
                        "nothing.")},
        {QStringLiteral("undo"),
         QStringLiteral("Gives the files of the last run in FOLDER their old names back.")},
        {QStringLiteral("redo"), QStringLiteral("Makes the run again that --undo undid.")},
    };
    parser.addOptions({options.rename, options.start, options.filter, options.noBackup,
                       options.dryRun, options.undo, options.redo});
    return options;
}

bool takesValue(const CallOptions& options, std::string_view argument) {
    for (const QCommandLineOption* option : {&options.rename, &options.start, &options.filter}) {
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
    const bool runOptions = parser.isSet(options.start) || parser.isSet(options.filter) ||
                            parser.isSet(options.noBackup) || parser.isSet(options.dryRun);
    if (int(rename) + int(undo) + int(redo) > 1) {
        return QStringLiteral("--rename, --undo and --redo go one at a time");
    }
    if (!rename && runOptions) {
        return QStringLiteral("--start, --filter, --no-backup and --dry-run go with --rename");
    }
    CommandLineCall call;
    if (undo || redo) {
        call.action = undo ? CommandLineCall::Action::undo : CommandLineCall::Action::redo;
        return call;
    }
    if (!rename) {
        return std::monostate{};
    }
    call.pattern = rawValue(argc, argv, options.rename.names().front());
    if (call.pattern.empty()) {
        return QStringLiteral("the pattern must not be empty");
    }
    if (const qsizetype length = characters(call.pattern); length > patternLimit) {
        return QStringLiteral("the pattern may have at most %1 characters, not %2")
            .arg(patternLimit)
            .arg(length);
    }
    if (parser.isSet(options.start)) {
        const QString text = parser.value(options.start);
        bool number = false;
        const int start = text.toInt(&number);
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
        call.mask = rawValue(argc, argv, options.filter.names().front());
        if (const qsizetype length = characters(call.mask); length > filterLimit) {
            return QStringLiteral("the filter may have at most %1 characters, not %2")
                .arg(filterLimit)
                .arg(length);
        }
    }
    call.backup = !parser.isSet(options.noBackup);
    call.dryRun = parser.isSet(options.dryRun);
    return call;
}

} // namespace tondril

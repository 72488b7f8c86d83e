/*
 * Reads the program's arguments before any window exists. Help and version are answered here, and
 * the options of a windowless run are registered and read through addCallOptions and
 * readCommandLineCall. argv is decoded with the local 8-bit encoding for the Qt parser, but the
 * folder is taken again from argv's own bytes by positionalArguments. That function must apply the
 * parser's rules, so it relies on takesValue knowing every option that consumes the next argument.
 * The result either carries an exit status, when the program should stop, or an optional folder
 * and an optional call.
 */
#include "app/cli/command_line.hpp"

#include "app/cli/command_line_options.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tondril {
namespace {

// The arguments the parser takes as positional, by the parser's rule ("-" alone, anything
// not starting with "-", everything after "--", but not the value after an option that
// takes one), as their bytes: a text made of them would replace the bytes of a name that
// is not UTF-8.
std::vector<std::string> positionalArguments(int argc, char* argv[], const CallOptions& options) {
    // Runs only after a successful parse, so an option that takes a value always has one.
    // "--rename=#" starts with '-' and is skipped whole, while "--rename #" needs the ++i below:
    // for "--rename # Photos" the result is {"Photos"}.
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (!optionsEnded && takesValue(options, argument)) {
            ++i;
        } else if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            positional.emplace_back(argument);
        }
    }
    return positional;
}

} // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // This text goes only to the parser; names keep argv's bytes through positionalArguments
        // and rawValue.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renames many files at once by a short pattern: # is a running number, "
                       "* the old name, the rest literal text.\n"
                       "Without a window (--rename, --undo, --redo) it prints one line a file, "
                       "OLD -> NEW, with names quoted as ls --quoting-style=shell-escape quotes "
                       "them, and a count on standard error. Exit status: 0 when every file got "
                       "its name, 1 when one kept its name, the filter matched nothing, the run "
                       "cannot be undone or something failed, 2 for a wrong call. More in man "
                       "tondril."));
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("The folder to open; by default the current one."),
                                 QStringLiteral("[FOLDER]"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    const CallOptions callOptions = addCallOptions(parser);
    // Without an application object yet, the parser cannot know the program's name.
    const auto usage = [&] {
        return parser.helpText().replace(QStringLiteral("<executable_name>"),
                                         QStringLiteral("tondril"));
    };

    CommandLine commandLine;
    // Every wrong call ends with status 2. Each character that cannot be printed, such as an
    // escape or a newline taken from an argument, becomes '?' before it reaches stderr.
    const auto wrongCall = [&](QString error) {
        // The parser's messages repeat the arguments: none may write to a terminal.
        for (QChar& character : error) {
            character = character.isPrint() ? character : QLatin1Char('?');
        }
        std::fprintf(stderr, "tondril: %s\nTry 'tondril --help'.\n", qPrintable(error));
        commandLine.exitStatus = 2;
        return commandLine;
    };
    // Unknown options and a missing value after an option fail here, before any value is read.
    if (!parser.parse(arguments)) {
        return wrongCall(parser.errorText());
    }
    // Help is tested before version, so a call with both prints only the help.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usage()), stdout);
        commandLine.exitStatus = 0;
        return commandLine;
    }
    if (parser.isSet(version)) {
        std::printf("tondril %s\n", qPrintable(QCoreApplication::applicationVersion()));
        commandLine.exitStatus = 0;
        return commandLine;
    }
    std::vector<std::string> folders = positionalArguments(argc, argv, callOptions);
    // "tondril a b" gives two folders and the message "one folder at most, not 2".
    if (folders.size() > 1) {
        return wrongCall(QStringLiteral("one folder at most, not %1").arg(folders.size()));
    }
    if (!folders.empty()) {
        commandLine.folder = std::move(folders.front());
    }
    // When no run option was given, the result is std::monostate and call stays unset.
    auto read = readCommandLineCall(parser, callOptions, argc, argv);
    if (const QString* error = std::get_if<QString>(&read)) {
        return wrongCall(*error);
    }
    if (CommandLineCall* call = std::get_if<CommandLineCall>(&read)) {
        // The call gets the folder so that a windowless run works in it.
        call->folder = commandLine.folder;
        commandLine.call = std::move(*call);
    }
    return commandLine;
}

} // namespace tondril

#pragma once

#include "app/cli/command_line_call.hpp"

#include <QCommandLineOption>
#include <QString>
#include <string_view>
#include <variant>

class QCommandLineParser;

namespace tondril {

// The options of a run without a window: --rename with --start, --filter, the choices
// beyond the pattern, --no-backup and --dry-run, and --undo and --redo.
struct CallOptions {
    QCommandLineOption rename;
    QCommandLineOption start;
    QCommandLineOption filter;
    QCommandLineOption sort;
    QCommandLineOption digits;
    QCommandLineOption extension;
    QCommandLineOption find;
    QCommandLineOption replaceWith;
    QCommandLineOption noBackup;
    QCommandLineOption dryRun;
    QCommandLineOption undo;
    QCommandLineOption redo;
    QCommandLineOption null;
};

[[nodiscard]] CallOptions addCallOptions(QCommandLineParser& parser);

// Whether an argument is one of the options whose value is the next argument.
[[nodiscard]] bool takesValue(const CallOptions& options, std::string_view argument);

// No call when none of the options is given; the message of a wrong call when they do
// not fit together or a value is beyond what the window takes. Pattern and filter keep
// the bytes they were given.
[[nodiscard]] std::variant<std::monostate, CommandLineCall, QString>
readCommandLineCall(const QCommandLineParser& parser, const CallOptions& options, int argc,
                    char* argv[]);

} // namespace tondril

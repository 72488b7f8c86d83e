#include "app/cli/command_line_run.hpp"

#include "app/cli/shell_quote.hpp"
#include "app/shared/journal_folder.hpp"
#include "app/shared/locale_order.hpp"
#include "app/shared/locale_time_settings.hpp"
#include "engine/fs/file_listing.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/run/undo_run.hpp"

#include <QLocale>
#include <clocale>
#include <csignal>
#include <cstdio>

namespace tondril {
namespace {

void printLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

void printError(std::string_view text) {
    std::fputs("tondril: ", stderr);
    printLine(stderr, text);
}

// The window's part in a run, without a window: every listed file is selected and the
// status lines are printed.
class CommandLineHost : public RunHost {
public:
    CommandLineHost(const NameList& lines, const CommandLineCall& call)
        : lines_(lines), call_(call) {}

    int selectedCount() const override { return static_cast<int>(lines_.size()); }
    int lineCount() const override { return static_cast<int>(lines_.size()); }
    std::string_view line(int index) const override {
        return lines_[static_cast<std::size_t>(index)];
    }
    bool isSelected(int) const override { return true; }
    std::string patternText() const override { return call_.pattern; }
    int startNumber() const override { return call_.startNumber; }
    bool backupEnabled() const override { return call_.backup; }
    std::string journalFolder() const override { return tondril::journalFolder(); }

    void runFileSteps(const std::function<void()>& steps) override { steps(); }
    void setStatusLine(std::string_view text, StatusPaint) override { printLine(stdout, text); }
    void setOkEnabled(bool) override {}
    void showBusyCursor() override {}
    void restoreCursor() override {}
    void rereadFolderList() override {}
    bool rereadFileList(FileLines) override { return true; }

private:
    const NameList& lines_;
    const CommandLineCall& call_;
};

// What the run would do, line by line, without doing it.
int printDryRun(FileSystem& fileSystem, const NameList& lines, const CommandLineCall& call) {
    const PreparedPattern pattern = preparePattern(call.pattern);
    const FolderFacts folder = FolderFacts::ofCurrentFolder(fileSystem);
    RunForecast forecast(folder, pattern, call.startNumber);
    int status = 0;
    std::string text;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string_view oldName = lines[row];
        const ForecastLine line = forecast.next(oldName);
        text.assign(shellQuoted(oldName)).append(" -> ").append(shellQuoted(line.newName));
        if (line.kept != KeptReason::none) {
            text.append("  # kept: ").append(forecastText(line.kept));
            status = 1;
        } else if (line.caseTwin) {
            text.append("  # note: ").append(caseTwinText());
        }
        printLine(stdout, text);
    }
    return status;
}

int undoRun(const NameList& lines, const CommandLineCall& call, const std::string& where) {
    CommandLineHost host(lines, call);
    PosixFileSystem fileSystem;
    const bool redo = call.action == CommandLineCall::Action::redo;
    const RunOutcome outcome = runUndo(host, fileSystem, tondril::journalFolder(),
                                       redo ? JournalKind::undo : JournalKind::rename);
    std::fflush(stdout); // the status lines come before the report
    if (!outcome.ran) {
        printError(
            (redo ? "there is no undone run to make again in " : "there is no run to undo in ") +
            where);
        return 1;
    }
    if (const std::optional<std::string> report = keptNamesReport(outcome)) {
        printError(*report);
        return 1;
    }
    return 0;
}

int runCall(const CommandLineCall& call) {
    PosixFileSystem fileSystem;
    const std::string where = call.folder.value_or(".");
    if (call.folder) {
        if (const Failure failure = fileSystem.setCurrentFolder(*call.folder);
            failure != Failure::none) {
            printError(where + ": " + failureText(failure));
            return 1;
        }
    }
    NameList lines;
    if (call.action != CommandLineCall::Action::rename) {
        return undoRun(lines, call, where);
    }
    // The window's own listing and order.
    const FileListing listing = listFilesByMask(fileSystem, ".", call.mask);
    if (listing.failure != Failure::none) {
        printError(where + ": " + failureText(listing.failure));
        return 1;
    }
    lines = inLocaleOrder(listing.names);
    if (call.dryRun) {
        return printDryRun(fileSystem, lines, call);
    }
    CommandLineHost host(lines, call);
    const RunOutcome outcome =
        runRename(host, fileSystem, timeSettingsOf(QLocale::system()), localTimeOfDay());
    std::fflush(stdout);
    // What the window's boxes say after the run, in their order.
    const std::optional<std::string> kept = keptNamesReport(outcome);
    for (const std::optional<std::string>& report : {outcome.failureReport, kept}) {
        if (report) {
            printError(*report);
        }
    }
    return outcome.failureReport || kept ? 1 : 0;
}

} // namespace

int runCommandLine(const CommandLineCall& call) {
    std::setlocale(LC_ALL, ""); // names are quoted as printable in the user's locale
    // A reader that goes away (| head) must not end the run half-way; what could not be
    // written is told by the exit status.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = runCall(call);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        printError("the status lines could not all be written to standard output");
        return 1;
    }
    return status;
}

} // namespace tondril

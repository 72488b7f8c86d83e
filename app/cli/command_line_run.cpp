#include "app/cli/command_line_run.hpp"

#include "app/cli/run_lines.hpp"
#include "app/cli/shell_quote.hpp"
#include "app/shared/locale_order.hpp"
#include "app/shared/locale_time_settings.hpp"
#include "app/shared/state_folder_path.hpp"
#include "engine/fs/file_listing.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/backup.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"

#include <QLocale>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace tondril {
namespace {

constexpr std::string_view savePrefix = " SAVE ";
constexpr std::string_view renamePrefix = " RENAME ";

// A failure in the system's words, in the user's language; one Tondril found itself with
// no error of the system's keeps its own text.
std::string systemText(Failure failure) {
    return failure.error() != 0 ? std::strerror(failure.error()) : failureText(failure);
}

// The window's part in a run, without a window: every listed file is selected, and each
// file's move becomes its line. The file steps run on the calling thread.
class CommandLineHost : public RunHost {
public:
    CommandLineHost(const NameList& lines, const CommandLineCall& call, RunLines& out)
        : lines_(lines), call_(call), out_(out) {}

    // What the run reads: every listed line is selected.
    [[nodiscard]] RunRequest request() const {
        RunRequest request;
        request.names.reserve(lines_.size());
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            request.names.push_back(lines_[index]);
        }
        request.pattern = call_.pattern;
        request.nameOptions = call_.nameOptions;
        request.startNumber = call_.startNumber;
        request.backup = call_.backup;
        request.stateFolder = stateFolderPath();
        request.journal = true;
        return request;
    }

    void runFileSteps(const std::function<void()>& steps) override { steps(); }
    void setStatusLine(std::string_view text, StatusPaint) override {
        if (text.starts_with(savePrefix)) {
            if (!backupBegun_) {
                backupBegun_ = true;
                out_.clearCount();
                printMessage("backup folder: " + shellQuoted(backupFolder_));
            }
            out_.step("backup");
        } else if (text.starts_with(renamePrefix)) {
            out_.step("rename");
        }
    }
    void fileMoved(std::string_view from, std::string_view to, KeptReason kept,
                   Failure failure) override {
        out_.file(from, to,
                  kept == KeptReason::none ? std::string()
                                           : keptText(kept, call_.kind, systemText(failure)));
    }
    void setOkEnabled(bool) override {}
    void showBusyCursor() override {}
    void restoreCursor() override {}
    void rereadFolderList() override {}
    bool rereadFileList(FileLines) override { return true; }

    void setBackupFolder(std::string name) { backupFolder_ = std::move(name); }
    // What failed in the backup, in the system's words.
    std::string backupFailureText(Failure failure) const {
        const std::string why = systemText(failure);
        return (backupBegun_
                    ? "the backup is not complete: "
                    : "the backup folder " + shellQuoted(backupFolder_) + " could not be made: ") +
               why;
    }

private:
    const NameList& lines_;
    const CommandLineCall& call_;
    RunLines& out_;
    std::string backupFolder_;
    bool backupBegun_ = false;
};

// What the run would do, line by line, without doing it.
int printDryRun(FileSystem& fileSystem, const NameList& lines, const CommandLineCall& call) {
    const PreparedPattern pattern = preparePattern(call.pattern, call.nameOptions, lines.size());
    const FolderFacts folder = FolderFacts::ofCurrentFolder(fileSystem);
    RunForecast forecast(fileSystem, folder, pattern, call.startNumber);
    RunLines out(0, call.nulEnded);
    RunOutcome outcome{true, RunKind::forecast, Failure::none, 0, {}, std::nullopt};
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string_view oldName = lines[row];
        ForecastLine line = forecast.next(oldName);
        out.file(oldName, line.newName, keptText(line.kept, RunKind::forecast),
                 line.caseTwin ? caseTwinText() : std::string_view());
        if (line.kept == KeptReason::none) {
            ++outcome.moved;
        } else {
            outcome.keptNames.push_back({std::string(oldName), std::move(line.newName), line.kept});
        }
    }
    printMessage(countSentence(outcome));
    return outcome.keptNames.empty() ? 0 : 1;
}

// Why the run cannot be undone, or the undo redone, or (another run held the folder) why
// nothing moved; the state folder quoted, the failure in the system's words.
std::optional<std::string> journalMessage(const RunOutcome& outcome) {
    if (!outcome.journalFailure) {
        return std::nullopt;
    }
    const JournalFailure& failure = *outcome.journalFailure;
    return journalFailureText(failure, outcome.kind, shellQuoted(failure.stateFolder),
                              systemText(failure.failure));
}

int undoRun(const CommandLineCall& call, FileSystem& fileSystem, const std::string& where) {
    const NameList lines;
    RunLines out(0, call.nulEnded);
    CommandLineHost host(lines, call, out);
    const bool redo = call.kind == RunKind::redo;
    const RunOutcome outcome = runUndo(host, fileSystem, stateFolderPath(), call.kind);
    out.clearCount();
    const std::optional<std::string> journal = journalMessage(outcome);
    if (!outcome.ran) {
        if (journal) {
            printMessage(*journal);
            return 1;
        }
        printMessage(
            (redo ? "there is no undone run to make again in " : "there is no run to undo in ") +
            where);
        return 1;
    }
    // The files the undo left without trying: the moves it tried have their lines.
    for (const KeptName& file : outcome.keptNames) {
        if (file.failure == Failure::none) {
            out.file(file.from, file.to, keptText(file.reason, outcome.kind));
        }
    }
    printMessage(countSentence(outcome));
    if (retryCanGiveBack(outcome)) {
        printMessage(retrySentence());
    }
    if (journal) {
        printMessage(*journal);
    }
    return outcome.keptNames.empty() && !journal ? 0 : 1;
}

int renameRun(const NameList& lines, const CommandLineCall& call, FileSystem& fileSystem) {
    RunLines out(lines.size(), call.nulEnded);
    CommandLineHost host(lines, call, out);
    const TimeSettings settings = timeSettingsOf(QLocale::system());
    const TimeOfDay now = localTimeOfDay();
    host.setBackupFolder(backupFolderName(settings, now));
    const RunOutcome outcome = runRename(host.request(), host, fileSystem, settings, now);
    out.clearCount();
    const bool backupFailed = outcome.backupFailure != Failure::none;
    if (backupFailed) {
        printMessage(host.backupFailureText(outcome.backupFailure));
    }
    // A run refused because another renames in the folder has nothing to count.
    if (!(outcome.journalFailure && outcome.journalFailure->busy())) {
        printMessage(countSentence(outcome));
    }
    const std::optional<std::string> journal = journalMessage(outcome);
    if (journal) {
        printMessage(*journal);
    }
    return backupFailed || !outcome.keptNames.empty() || journal ? 1 : 0;
}

int runCall(const CommandLineCall& call, FileSystem& fileSystem) {
    const std::string where = call.folder ? shellQuoted(*call.folder) : "the current folder";
    if (call.folder) {
        if (const Failure failure = fileSystem.setCurrentFolder(*call.folder);
            failure != Failure::none) {
            printMessage("cannot open folder " + where + ": " + systemText(failure));
            return 1;
        }
    }
    if (call.kind == RunKind::undo || call.kind == RunKind::redo) {
        return undoRun(call, fileSystem, where);
    }
    // The window's own listing and order.
    const FileListing listing = listFilesByMask(fileSystem, ".", call.mask);
    if (listing.failure != Failure::none) {
        printMessage("cannot read folder " + where + ": " + systemText(listing.failure));
        return 1;
    }
    if (listing.names.empty()) {
        printMessage("no file in " + where + " matches " + shellQuoted(call.mask));
        return 1;
    }
    const NameList lines = inLocaleOrder(listing.names, call.order);
    return call.kind == RunKind::forecast ? printDryRun(fileSystem, lines, call)
                                          : renameRun(lines, call, fileSystem);
}

} // namespace

int runCommandLine(const CommandLineCall& call, FileSystem& fileSystem) {
    // Names are quoted as printable in the user's locale, failures told in its language.
    std::setlocale(LC_ALL, "");
    // A reader that goes away (| head) must not end the run half-way; what could not be
    // written is told by the exit status.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = runCall(call, fileSystem);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        printMessage("the lines of the files could not all be written to standard output");
        return 1;
    }
    return status;
}

} // namespace tondril

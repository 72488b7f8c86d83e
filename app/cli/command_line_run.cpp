#include "app/cli/command_line_run.hpp"

#include "app/cli/run_lines.hpp"
#include "app/cli/shell_quote.hpp"
#include "app/shared/locale_order.hpp"
#include "app/shared/locale_time_settings.hpp"
#include "app/shared/state_folder_path.hpp"
#include "engine/fs/file_listing.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/backup.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/run/undo_run.hpp"

#include <QLocale>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace tondril {
namespace {

constexpr std::string_view savePrefix = " SAVE ";
constexpr std::string_view renamePrefix = " RENAME ";

// A failure in the system's words, in the user's language; one Tondril found itself with
// no error of the system's keeps its own text.
std::string systemText(Failure failure) {
    return failure.error() != 0 ? std::strerror(failure.error()) : failureText(failure);
}

// Why a file kept its name, as the shell is told it: the system's words for the failure,
// except where the failure is no fault of the system.
std::string keptBecause(std::string_view from, std::string_view to, Failure failure) {
    if (failure == Failure::none) {
        return {};
    }
    if (const KeptReason reason = keptReasonOf(from, to, failure);
        reason == KeptReason::unchanged || reason == KeptReason::taken ||
        reason == KeptReason::noName) {
        return std::string(forecastText(reason));
    }
    return systemText(failure);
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
    void fileMoved(std::string_view from, std::string_view to, Failure failure) override {
        if (failure == Failure::notFound && listedTwice(from)) {
            out_.file(from, to, forecastText(KeptReason::gone));
            return;
        }
        out_.file(from, to, keptBecause(from, to, failure));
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
    // Whether a name stands on more than one line: the first of them moves the file, and
    // the others find it gone, as the dry run foresees.
    bool listedTwice(std::string_view name) {
        if (lineCounts_.empty()) {
            for (std::size_t index = 0; index < lines_.size(); ++index) {
                ++lineCounts_[lines_[index]];
            }
        }
        const auto found = lineCounts_.find(name);
        return found != lineCounts_.end() && found->second > 1;
    }

    const NameList& lines_;
    const CommandLineCall& call_;
    RunLines& out_;
    std::string backupFolder_;
    bool backupBegun_ = false;
    std::unordered_map<std::string_view, std::size_t> lineCounts_;
};

// What the run would do, line by line, without doing it.
int printDryRun(FileSystem& fileSystem, const NameList& lines, const CommandLineCall& call) {
    const PreparedPattern pattern = preparePattern(call.pattern, call.nameOptions, lines.size());
    const FolderFacts folder = FolderFacts::ofCurrentFolder(fileSystem);
    RunForecast forecast(fileSystem, folder, pattern, call.startNumber);
    RunLines out(0, call.nulEnded);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string_view oldName = lines[row];
        const ForecastLine line = forecast.next(oldName);
        out.file(oldName, line.newName, forecastText(line.kept),
                 line.caseTwin ? caseTwinText() : std::string_view());
    }
    printMessage(countSentence(RunKind::forecast, out.renamed(), out.kept()));
    return out.kept() > 0 ? 1 : 0;
}

// Why the run cannot be undone, or the undo redone, or (another run held the folder) why
// nothing moved; the state folder quoted, the failure in the system's words.
std::optional<std::string> journalMessage(const RunOutcome& outcome) {
    if (!outcome.journalFailure) {
        return std::nullopt;
    }
    const JournalFailure& failure = *outcome.journalFailure;
    return journalFailureText(failure,
                              outcome.givesBack() ? JournalKind::undo : JournalKind::rename,
                              shellQuoted(failure.stateFolder), systemText(failure.failure));
}

int undoRun(const CommandLineCall& call, FileSystem& fileSystem, const std::string& where) {
    const NameList lines;
    RunLines out(0, call.nulEnded);
    CommandLineHost host(lines, call, out);
    const bool redo = call.action == CommandLineCall::Action::redo;
    const RunOutcome outcome = runUndo(host, fileSystem, stateFolderPath(),
                                       redo ? JournalKind::undo : JournalKind::rename);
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
            out.file(file.oldName, file.newName, forecastText(file.reason));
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
        printMessage(countSentence(RunKind::rename, out.renamed(), out.kept()));
    }
    const std::optional<std::string> journal = journalMessage(outcome);
    if (journal) {
        printMessage(*journal);
    }
    return backupFailed || out.kept() > 0 || journal ? 1 : 0;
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
    if (call.action != CommandLineCall::Action::rename) {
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
    return call.dryRun ? printDryRun(fileSystem, lines, call) : renameRun(lines, call, fileSystem);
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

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

namespace tondril {
namespace {

// What the run reads: every listed line is selected.
RunRequest requestOf(const NameList& lines, const CommandLineCall& call) {
    RunRequest request;
    request.names.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        request.names.push_back(lines[index]);
    }
    request.pattern = call.pattern;
    request.nameOptions = call.nameOptions;
    request.startNumber = call.startNumber;
    request.backup = call.backup;
    request.stateFolder = stateFolderPath();
    request.journal = true;
    return request;
}

// The name of a phase in the count of its steps.
std::string_view phaseName(RunPhase phase) {
    switch (phase) {
    case RunPhase::backup:
        return "backup";
    case RunPhase::undo:
        return "undo";
    case RunPhase::redo:
        return "redo";
    case RunPhase::rename:
        break;
    }
    return "rename";
}

// What a run tells, without a window: each file's move becomes its line, each step a count
// on a terminal. The file steps run on the calling thread.
class CommandLineHost : public WindowlessRunHost {
public:
    CommandLineHost(const CommandLineCall& call, RunLines& out) : call_(call), out_(out) {}

    void phaseBegun(RunPhase phase, std::size_t count) override {
        if (phase == RunPhase::backup) {
            backupBegun_ = true;
            out_.clearCount();
            printMessage("backup folder: " + shellQuoted(backupFolder_));
        }
        out_.phaseBegun(phaseName(phase), count);
    }
    void step(std::string_view /*from*/, std::string_view /*to*/) override { out_.step(); }
    void fileMoved(std::string_view from, std::string_view to, KeptReason kept,
                   Failure failure) override {
        out_.file(from, to,
                  kept == KeptReason::none ? std::string()
                                           : keptText(kept, call_.kind, systemWords(failure)));
    }
    // What is said of the run comes next, on a line of its own.
    void runEnded(const RunOutcome& /*outcome*/) override { out_.clearCount(); }

    void setBackupFolder(std::string name) { backupFolder_ = std::move(name); }
    // What failed in the backup, in the system's words.
    std::string backupFailureText(Failure failure) const {
        const std::string why = systemWords(failure);
        return (backupBegun_
                    ? "the backup is not complete: "
                    : "the backup folder " + shellQuoted(backupFolder_) + " could not be made: ") +
               why;
    }

private:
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
    RunLines out(call.nulEnded);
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
                              systemWords(failure.failure));
}

int undoRun(const CommandLineCall& call, FileSystem& fileSystem, const std::string& where) {
    RunLines out(call.nulEnded);
    CommandLineHost host(call, out);
    const bool redo = call.kind == RunKind::redo;
    const RunOutcome outcome = runUndo(host, fileSystem, stateFolderPath(), call.kind);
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
    RunLines out(call.nulEnded);
    CommandLineHost host(call, out);
    const TimeSettings settings = timeSettingsOf(QLocale::system());
    const TimeOfDay now = localTimeOfDay();
    host.setBackupFolder(backupFolderName(settings, now));
    const RunOutcome outcome = runRename(requestOf(lines, call), host, fileSystem, settings, now);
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
            printMessage("cannot open folder " + where + ": " + systemWords(failure));
            return 1;
        }
    }
    if (call.kind == RunKind::undo || call.kind == RunKind::redo) {
        return undoRun(call, fileSystem, where);
    }
    // The window's own listing and order.
    const FileListing listing = listFilesByMask(fileSystem, ".", call.mask);
    if (listing.failure != Failure::none) {
        printMessage("cannot read folder " + where + ": " + systemWords(listing.failure));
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

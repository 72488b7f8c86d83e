#include "engine/run/move_run.hpp"

namespace tondril {

void runInFrame(RunHost& host, RunOutcome& outcome, const std::function<void()>& fileSteps) {
    outcome.ran = true;
    host.setOkEnabled(false);
    host.showBusyCursor();
    host.runFileSteps(fileSteps);
    host.restoreCursor();
    host.setStatusLine(" DONE", StatusPaint::now);
    host.setOkEnabled(true);
    host.rereadFolderList();
    const bool backupFailed = outcome.backupFailure != Failure::none;
    if (!host.rereadFileList(backupFailed ? FileLines::keep : FileLines::readAgain)) {
        outcome.backupFailure = Failure::none;
    }
}

void moveAll(RunHost& host, FileSystem& fileSystem, std::size_t count,
             const std::function<Move(std::size_t)>& moveAt, RunOutcome& outcome,
             const std::function<void(std::size_t, Failure)>& moved) {
    std::string status;
    std::string from;
    for (std::size_t index = 0; index < count; ++index) {
        const Move move = moveAt(index);
        status.assign(" RENAME ").append(move.from).append("to : ").append(move.to);
        host.setStatusLine(status, index + 1 == count ? StatusPaint::now : StatusPaint::whenDue);
        from.assign(move.from);
        const Failure failure = fileSystem.move(from, move.to);
        host.fileMoved(move.from, move.to, failure);
        if (moved) {
            moved(index, failure);
        }
        if (failure != Failure::none) {
            outcome.keptNames.push_back(
                {from, move.to, keptReasonOf(move.from, move.to, failure), failure});
        } else {
            ++outcome.moved;
        }
    }
}

} // namespace tondril

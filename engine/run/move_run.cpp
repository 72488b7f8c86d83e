/*
 * Makes the moves of a run and frames them for the window. runInFrame wraps the file steps in the
 * host's calls in a set order. moveAll makes each move, turns a failed one into the reason its
 * file kept its name, and counts the result into the outcome; runInFrame then reads the outcome's
 * backup failure to choose how the lists are read again.
 */
#include "engine/run/move_run.hpp"

#include "engine/rule/name_options.hpp"

#include <cerrno>

namespace tondril {
namespace {

constexpr Failure unencodable{Failure::badName, EILSEQ}; // bytes the volume does not take

} // namespace

// The checks go in order: equal names, then a new name that leaves no name, then the failure's
// number, then its system error. The unencodable failure, badName with EILSEQ, reaches the switch
// and reads refused.
KeptReason keptReasonOf(std::string_view from, std::string_view to, Failure failure) {
    if (from == to) {
        return KeptReason::unchanged;
    }
    if (isNoName(to)) {
        return KeptReason::noName;
    }
    if (failure == Failure::exists) {
        return KeptReason::taken;
    }
    if (failure == Failure::notFound) {
        return KeptReason::gone;
    }
    switch (failure.error()) {
    case ENAMETOOLONG:
        return KeptReason::tooLong;
    case EINVAL: // the volume does not take the name's characters or its form
    case EILSEQ: // nor its bytes, which are not the volume's encoding
        return KeptReason::refused;
    default:
        return failure == Failure::badName ? KeptReason::refused : KeptReason::failed;
    }
}

// Set first, so an outcome whose steps return early, as a busy folder's does, still counts as ran.
void runInFrame(RunHost& host, RunOutcome& outcome, const std::function<void()>& fileSteps) {
    outcome.ran = true;
    host.setOkEnabled(false);
    host.showBusyCursor();
    host.runFileSteps(fileSteps);
    host.restoreCursor();
    host.runEnded(outcome);
    host.setOkEnabled(true);
    host.rereadLists(outcome.backupFailure != Failure::none ? FileLines::keep
                                                            : FileLines::readAgain);
}

void moveAll(RunEvents& events, FileSystem& fileSystem, const VolumeFacts& volume,
             std::size_t count, const std::function<Move(std::size_t)>& moveAt, RunOutcome& outcome,
             const std::function<void(std::size_t, Failure)>& moved) {
    // Any kind but undo or redo is told as the rename phase.
    events.phaseBegun(outcome.kind == RunKind::undo   ? RunPhase::undo
                      : outcome.kind == RunKind::redo ? RunPhase::redo
                                                      : RunPhase::rename,
                      count);
    std::string from;
    for (std::size_t index = 0; index < count; ++index) {
        const Move move = moveAt(index);
        events.step(move.from, move.to);
        // One buffer is kept across the moves; it turns the view of the old name into a string for
        // the move and for the kept record.
        from.assign(move.from);
        // exfat-fuse left a folder it could no longer list for an overlong form, and stopped
        // for a lone surrogate.
        const Failure failure =
            takesBytes(volume.bytes, move.to) ? fileSystem.move(from, move.to) : unencodable;
        const KeptReason kept =
            failure == Failure::none ? KeptReason::none : keptReasonOf(move.from, move.to, failure);
        events.fileMoved(move.from, move.to, kept, failure);
        if (moved) {
            moved(index, failure);
        }
        if (kept != KeptReason::none) {
            outcome.keptNames.push_back({from, move.to, kept, failure});
        } else {
            ++outcome.moved;
        }
    }
}

} // namespace tondril

#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_outcome.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tondril {

// The reason of a failed move.
[[nodiscard]] KeptReason keptReasonOf(std::string_view from, std::string_view to, Failure failure);

// One move of a run: the name a file has, and the name it is to get.
struct Move {
    std::string_view from;
    std::string to;
};

// The frame of every run of moves, a rename or an undo: OK off and the busy cursor, the
// file steps (on the host's thread for them), the cursor back, the run's end told, OK on
// and both lists read again. After a failed copy the file list keeps its lines, so the names
// the box speaks of are still to be seen.
void runInFrame(RunHost& host, RunOutcome& outcome, const std::function<void()>& fileSteps);

// Makes count moves in order, moveAt(i) giving the i-th, each told as a step of the phase
// of the outcome's kind. A failed move leaves its file under the name it has; the run goes
// on and records it. A name in bytes the volume does not take is refused, EILSEQ, before the
// volume sees it. moved, when given, hears of each move tried and how it went.
void moveAll(RunEvents& events, FileSystem& fileSystem, const VolumeFacts& volume,
             std::size_t count, const std::function<Move(std::size_t)>& moveAt, RunOutcome& outcome,
             const std::function<void(std::size_t, Failure)>& moved = nullptr);

} // namespace tondril

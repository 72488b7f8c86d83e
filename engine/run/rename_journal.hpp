#pragma once

#include "engine/fs/volume_facts.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/rule/rename_rule.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tondril {

// Writes the journal of a rename run in the work folder before its first move: every move
// the run can make, each with the file it will move. Lines whose file the run cannot find
// (the second line of a file listed twice) and names that stay are left out. A journal
// that cannot be written removes the folder's older one, which can never stand for this
// run, and says why; no state folder writes nothing and says nothing. A run that can move
// no file writes none and leaves the older journal. The older journal is set aside for as
// long as the run has moved nothing (see dropPreviousJournal). The moves are foreseen as the volume
// takes names (volume: its facts, read once for the run).
[[nodiscard]] std::optional<JournalFailure>
journalRenames(const StateFolder& state, const WorkFolder& work, const VolumeFacts& volume,
               const PreparedPattern& pattern, std::int32_t startNumber,
               std::span<const std::string_view> names);

} // namespace tondril

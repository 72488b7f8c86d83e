#pragma once

#include "engine/fs/failure.hpp"
#include "engine/rule/rename_rule.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tondril {

// Writes the journal of a rename run in the current folder before its first move: every
// move the run can make, each with the file it will move. Lines whose file the run cannot
// find (the second line of a file listed twice) and names that stay are left out. An
// empty state folder writes nothing.
Failure journalRenames(const std::string& stateFolder, const PreparedPattern& pattern,
                       std::int32_t startNumber, std::span<const std::string_view> names);

} // namespace tondril

#pragma once

#include <string>
#include <vector>

namespace tondril::bench {

// What the system calls alone cost: one renameat2(RENAME_NOREPLACE) a file, to the
// names the pattern "#-*" gives.
void rawRenameLoop(const std::vector<std::string>& names);

// What the system calls of a run from the command line cost: the plain lister's listing
// and order below, then one renameat2(RENAME_NOREPLACE) a file, as a process of its own.
// Gives how many files it listed.
std::size_t rawListAndRename(const std::string& folder);

// Runs a program to its end with stdout on /dev/null; false when it ends with a failure.
bool runProgram(std::vector<std::string> arguments);

// A plain lister: readdir, the regular files by d_type, sorted by collation keys of the
// user's locale, case ignored.
[[nodiscard]] std::size_t rawList(const std::string& folder);

// The small lister a window's list is held against: getdents64 with a 1 MiB buffer, the
// regular files by d_type, sorted by ICU sort keys of the user's locale set up as the file
// list sets them up (case ignored). Prints its peak memory in KiB to stderr; gives how many
// files it listed.
[[nodiscard]] std::size_t keyedList(const std::string& folder);

// Peak resident memory of this process so far, in KiB.
[[nodiscard]] long peakKiB();

// The system's cp of the files into a new folder.
void systemCopy(const std::string& folder, const std::vector<std::string>& names,
                const std::string& target);

} // namespace tondril::bench

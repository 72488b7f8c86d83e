#pragma once

#include "engine/fs/file_identity.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/journal/run_journal.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tondril {

// Tells the files a journal's run renamed from files that took their names, or their
// inode numbers, since: a volume hands a freed number to the next file made.
class RunFiles {
public:
    RunFiles(FileSystem& fileSystem, const RunJournal& journal, const VolumeFacts& volume)
        : fileSystem_(fileSystem), madeAt_(journal.madeAt), volume_(volume) {}

    // What a name stands for on disk, for a run planner; the file's marks are noted.
    [[nodiscard]] std::optional<FileIdentity> lookup(const std::string& name);
    // Whether a file looked up is provably the one the entry's run renamed: of the entry's
    // kind, and the same by the marks the journal recorded (sameFileAs); where it recorded
    // none (a volume that keeps birth times, and older journals), of the entry's inode
    // where numbers last, and made (where the volume keeps no birth time: last written) no
    // later than the journal was begun.
    [[nodiscard]] bool isRunsFile(const JournalEntry& entry, FileIdentity file) const;
    // The entry turned round, from the name the run gave to the old one, with the marks of
    // the file as looked up.
    [[nodiscard]] JournalEntry movedBack(const JournalEntry& entry, FileIdentity file) const;

private:
    struct ByIdentity {
        std::size_t operator()(FileIdentity file) const noexcept {
            return std::hash<std::uint64_t>{}(file.inode ^ (file.device << 40));
        }
    };

    FileSystem& fileSystem_;
    std::uint64_t madeAt_;
    const VolumeFacts& volume_;
    std::unordered_map<FileIdentity, FileMarks, ByIdentity> seen_;
};

// The folder's journal once an undo of a journal has made some of its moves (made, in the
// undo's order, each from the run's new name to its old) and not given back the files of
// other entries (stillOut, as in the journal): with every file back, the undo's own
// journal, which redo undoes; otherwise the journal undone, holding the files still to
// give back, so that undo can be tried again. startedAt is when the undo began, by the
// file clock.
[[nodiscard]] RunJournal journalAfterUndo(const RunJournal& undone,
                                          const std::vector<JournalEntry>& made,
                                          std::vector<JournalEntry> stillOut,
                                          std::uint64_t startedAt);

} // namespace tondril

#pragma once

#include "engine/fs/failure.hpp"
#include "engine/fs/file_identity.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// What a journal lets the user do next: undo a rename run, or redo it after an undo.
enum class JournalKind : std::uint8_t { rename = 1, undo = 2 };

// One move of a run: the file, its name before and its name after.
struct JournalEntry {
    std::string oldName;
    std::string newName;
    FileIdentity file;

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// Everything needed to give a run's files their names back, whatever became of the run:
// it is complete on disk before the run's first move.
struct RunJournal {
    JournalKind kind = JournalKind::rename;
    std::string folder; // the folder's path when the run began, as bytes
    FileIdentity folderIdentity;
    std::vector<JournalEntry> entries; // in the run's order
    // When the folder was made, in nanoseconds, where the volume keeps it (else 0): a new
    // folder that was given the number of a removed one is not taken for it.
    std::uint64_t folderBorn = 0;

    friend bool operator==(const RunJournal&, const RunJournal&) = default;
};

// The bytes on disk: a fixed header with the kind, the folder, then the entries, and at the
// end their count and a check sum of all bytes before it; every text is a 32-bit length
// and its bytes, every number 64 bits, little-endian. Anything that does not add up reads
// as no journal.
[[nodiscard]] std::optional<RunJournal> decodeJournal(std::string_view bytes);

// One journal a folder, named after the folder's identity, so that it stays the folder's
// journal when the folder is renamed or reached by another path.
[[nodiscard]] std::string journalPath(const std::string& stateFolder, FileIdentity folder);

// Writes a journal entry by entry, without holding it: a run of a million files costs a
// buffer, not the journal. finish() puts it in place of the folder's journal.
class JournalWriter {
public:
    JournalWriter(std::string stateFolder, JournalKind kind, const std::string& folder,
                  FileIdentity folderIdentity, std::uint64_t folderBorn);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void add(std::string_view oldName, std::string_view newName, FileIdentity file);
    // Replaces the folder's journal as one step: written under a temporary name readable
    // by its owner alone, flushed to the disk and renamed into place.
    [[nodiscard]] Failure finish();

private:
    void flush();

    std::string stateFolder_;
    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
    Failure failure_ = Failure::none;
    std::string buffer_;
    std::uint64_t count_ = 0;
    std::uint64_t sum_;
};

// Replaces the folder's journal as one step: written under a temporary name readable by
// its owner alone, flushed to the disk and renamed into place. The state folder is made
// when missing. When writing fails, the folder's older journal is removed, so that it can
// never stand for this run.
[[nodiscard]] Failure saveJournal(const std::string& stateFolder, const RunJournal& journal);
// None when the journal is not the folder's, or larger than any run makes one.
[[nodiscard]] std::optional<RunJournal>
loadJournal(const std::string& stateFolder, FileIdentity folder, std::uint64_t folderBorn = 0);
// Reads only the journal's header: cheap enough for every change of folder.
[[nodiscard]] std::optional<JournalKind> journalKind(const std::string& stateFolder,
                                                     FileIdentity folder);

// The process's current folder: the folder a run works in.
struct WorkFolder {
    std::string path;
    FileIdentity identity;
    std::uint64_t born = 0; // as RunJournal::folderBorn
};
[[nodiscard]] std::optional<WorkFolder> currentWorkFolder();

} // namespace tondril

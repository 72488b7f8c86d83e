#pragma once

#include "engine/fs/failure.hpp"
#include "engine/fs/file_identity.hpp"
#include "engine/fs/work_folder.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

class AtomicFile;
class StateFolder;

// What a journal lets the user do next: undo a rename run, or redo it after an undo.
enum class JournalKind : std::uint8_t { rename = 1, undo = 2 };

// One move of a run: the file, its name before and its name after.
struct JournalEntry {
    std::string oldName;
    std::string newName;
    FileIdentity file;
    bool link = false; // the run renamed a symbolic link, not a regular file
    // The file's stamp before the run, on a volume that keeps no birth times; else none.
    FileStamp stamp;

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// Everything needed to give a run's files their names back, whatever became of the run:
// it is complete on disk before the run's first move.
struct RunJournal {
    JournalKind kind = JournalKind::rename;
    std::string folder; // the folder's path when the run began, as bytes
    FileIdentity folderIdentity;
    std::vector<JournalEntry> entries; // in the run's order
    // As WorkFolder::born.
    std::uint64_t folderBorn = 0;
    // When the journal was begun, by the clock files are stamped with: the run's files were
    // all made before it, so a file made after it under one of their numbers is another.
    std::uint64_t madeAt = 0;
    // The moves an earlier undo of this journal made, while the entries are the files it
    // could not give back: once those are back too, the undo can be undone as a whole.
    std::vector<JournalEntry> givenBack;

    friend bool operator==(const RunJournal&, const RunJournal&) = default;
};

// The bytes on disk: a fixed header with the kind, the folder and the time, then the
// entries, and at the end their count and a check sum of all bytes before it; every text
// is a 32-bit length and its bytes, every number 64 bits, little-endian. Anything that does
// not add up, an older form included, reads as no journal.
[[nodiscard]] std::optional<RunJournal> decodeJournal(std::string_view bytes);
// The header alone (no entries, nothing checked past it): enough to tell whose it is.
[[nodiscard]] std::optional<RunJournal> decodeJournalHeader(std::string_view bytes);
// As many bytes as any header takes.
[[nodiscard]] std::size_t largestJournalHeader();

// The name of a file of the state folder that belongs to one folder: its identity in hex,
// then end (".journal", ".lock").
[[nodiscard]] std::string folderFileName(FileIdentity folder, std::string_view end);
// One journal a folder, named after the folder's identity, so that it stays the folder's
// journal when the folder is renamed or reached by another path.
[[nodiscard]] std::string journalName(FileIdentity folder);

// Writes a journal entry by entry, without holding it: a run of a million files costs a
// buffer, not the journal. finish() puts it in place of the folder's journal in one step,
// or, with replacing off, removes the older one at once and writes in its place, which
// costs one flush less.
class JournalWriter {
public:
    JournalWriter(const StateFolder& state, const RunJournal& header, bool replacing = true);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void add(std::string_view oldName, std::string_view newName, FileIdentity file, bool link,
             FileStamp stamp, bool givenBack = false);
    [[nodiscard]] Failure finish();

private:
    void flush();

    std::unique_ptr<AtomicFile> file_;
    std::string buffer_;
    std::uint64_t count_ = 0;
    std::uint64_t sum_;
};

// Replaces the folder's journal in one step; when writing fails, the older one stays.
[[nodiscard]] Failure saveJournal(const StateFolder& state, const RunJournal& journal);
// None when the journal is not the folder's, or larger than any run makes one.
[[nodiscard]] std::optional<RunJournal> loadJournal(const StateFolder& state,
                                                    const WorkFolder& folder);
// Reads only the journal's header, and makes nothing: cheap enough for every change of
// folder.
[[nodiscard]] std::optional<JournalKind> journalKind(const std::string& stateFolder,
                                                     FileIdentity folder);

} // namespace tondril

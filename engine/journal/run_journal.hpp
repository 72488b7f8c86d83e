#pragma once

#include "engine/fs/file_identity.hpp"
#include "engine/fs/work_folder.hpp"

#include <cstdint>
#include <functional>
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
    bool link = false; // the run renamed a symbolic link, not a regular file
    // The file's stamp before the run where the journal read the file's marks: on a
    // volume that keeps no birth times, and in an undo's journal; else none.
    FileStamp stamp;
    // As FileMarks: what else the volume kept of the file before the run, where the run
    // read it (0 and no generation where it did not).
    std::uint64_t born = 0;
    std::uint32_t generation = 0;
    bool hasGeneration = false;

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
    // As WorkFolder::volume and inVolume: the folder as its volume knows it.
    std::string volume{};
    std::string inVolume{};

    friend bool operator==(const RunJournal&, const RunJournal&) = default;
};

// What a journal file was found to hold.
enum class JournalState : std::uint8_t {
    none,         // no journal of the folder
    whole,        // a journal whose every byte adds up
    damaged,      // its size, its count of entries or its check sum does not add up
    newerVersion, // written by a newer version of Tondril, in a form this one cannot read
};

struct JournalReading {
    JournalState state = JournalState::none;
    // All of it when whole; else only the kind its header names, rename when none can be read.
    RunJournal journal;
};

// The bytes on disk: a fixed header with the form's version, the kind, the folder and the
// time, then the entries, and at the end their count, the journal's length and a check sum
// of all bytes before it; every text is a 32-bit length and its bytes, every number 64
// bits, little-endian. Every older form is read too.
//
// Reads a journal in pieces, never holding its bytes: given the file's size, its first
// bytes (largestJournalHeader() of them, or all of a smaller file) and its last
// (largestTrailer()), it checks the size against what they record before a byte more is
// read, so that a damaged file, however large, is told at once. Then it takes the file's
// bytes from its start, in pieces of any size.
class JournalDecoder {
public:
    JournalDecoder(std::uint64_t size, std::string_view head, std::string_view tail);

    // Whole until the bytes are found not to add up; reading on is of use only while whole.
    [[nodiscard]] JournalState state() const { return state_; }
    // The header's fields, once read.
    [[nodiscard]] const RunJournal& header() const { return journal_; }
    void feed(std::string_view piece);
    // Once every byte has been fed.
    [[nodiscard]] JournalReading finish();

private:
    void takeEntries();

    std::uint64_t size_;
    JournalState state_ = JournalState::damaged;
    std::uint8_t version_ = 0;
    RunJournal journal_;
    std::uint64_t headerEnd_ = 0;
    std::uint64_t bodyEnd_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t sum_ = 0;
    std::uint64_t offset_ = 0;
    std::uint64_t sumSoFar_;
    std::uint64_t entriesRead_ = 0;
    std::string pending_; // the part of an entry cut at a piece's end
};

// A journal's bytes held whole.
[[nodiscard]] JournalReading decodeJournal(std::string_view bytes);
// As many bytes as any header and any trailer take.
[[nodiscard]] std::size_t largestJournalHeader();
[[nodiscard]] std::size_t largestTrailer();

// The folder a journal was written for, as its header records it.
[[nodiscard]] WorkFolder folderOf(const RunJournal& journal);
// What an entry recorded of its file, as the volume's marks of it.
[[nodiscard]] FileMarks recordedMarks(const JournalEntry& entry);

// The names of the state folder's files. Those that belong to one folder are named after
// the folder as its volume knows it, so that they stay the folder's when the volume is
// mounted again from another device, and when the folder is reached by another path: "v"
// and a hash of the volume's identity and the folder's place in it; where the volume has
// no identity, the folder's device and inode in hex, as every journal was named before
// volumes were known. Then ".journal" or ".lock".
[[nodiscard]] std::string journalName(const WorkFolder& folder);
[[nodiscard]] std::string lockName(const WorkFolder& folder);
[[nodiscard]] bool isJournalName(std::string_view name);
// The name a folder's journal is set aside under while a run's own takes its place, until
// that run has moved a file: a run killed before its first move leaves the undo of the run
// before it there. Made of the journal's own name, and a journal's name itself.
[[nodiscard]] std::string previousJournalName(std::string_view journal);
// The temporary name a journal is written under before it takes its own.
[[nodiscard]] bool isJournalTemporaryName(std::string_view name);

// Encodes a journal entry by entry, without holding it: a run of a million files costs a
// buffer, not the journal. Each full piece of bytes goes to the sink as it is made, the
// rest at finish().
class JournalEncoder {
public:
    using Sink = std::function<void(std::string_view)>;

    JournalEncoder(const RunJournal& header, Sink sink);

    void add(std::string_view oldName, std::string_view newName, const FileMarks& file,
             bool givenBack = false);
    void finish();

private:
    void flush();

    Sink sink_;
    std::string buffer_;
    std::uint64_t count_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t sum_;
};

} // namespace tondril

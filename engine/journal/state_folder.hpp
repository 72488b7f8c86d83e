#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/work_folder.hpp"
#include "engine/journal/run_journal.hpp"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace tondril {

class AtomicFile;

// Why a run cannot be undone, or may not start.
struct JournalFailure {
    enum class Reason {
        busy,       // another run is renaming in the folder: this one renames nothing
        foreign,    // the state folder is not ours, so it is never used
        unwritable, // the journal could not be made or written there
        nowhere,    // no folder is known to keep journals in
        unknown,    // the work folder's path or identity cannot be read: no journal is its own
        damaged,    // the folder's journal does not add up: its run cannot be undone
        newer,      // the folder's journal is of a newer version, which this one cannot read
    };
    Reason reason = Reason::unwritable;
    Failure failure = Failure::none; // for unwritable
    std::string stateFolder;

    // The run was refused: another renames in the folder.
    [[nodiscard]] bool busy() const { return reason == Reason::busy; }

    friend bool operator==(const JournalFailure&, const JournalFailure&) = default;
};

// The folder that keeps the journals, opened once and checked to be ours. A run holds the
// lock of its work folder there for as long as the object lives, so that no second run
// renames in that folder meanwhile.
class StateFolder {
public:
    // Opens the folder, making it when missing. An empty path is no state folder.
    StateFolder(FileSystem& fileSystem, std::string path, bool make = true);

    // For a run or an undo in the work folder, the current one: opens the folder, takes the
    // work folder's lock (there, or on the work folder itself where the state folder cannot
    // hold it, an empty path included) and clears out what has gone stale (see tidy).
    [[nodiscard]] static StateFolder forRun(FileSystem& fileSystem, const std::string& path,
                                            const WorkFolder& work,
                                            std::time_t now = std::time(nullptr));

    [[nodiscard]] bool usable() const { return folder_.isOpen() && !busy(); }
    [[nodiscard]] bool busy() const { return failure_ && failure_->busy(); }
    // Why the folder is not to be used; none for a folder that is, and for no folder.
    [[nodiscard]] const std::optional<JournalFailure>& failure() const { return failure_; }
    // The failure of a journal that could not be written here.
    [[nodiscard]] JournalFailure unwritable(Failure failure) const;
    // The failure of a journal found here that cannot be read, damaged or newer.
    [[nodiscard]] JournalFailure unreadable(JournalState journal) const;

    [[nodiscard]] FileSystem& fileSystem() const { return *fileSystem_; }
    [[nodiscard]] const FileHandle& folder() const { return folder_; }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    void lock(const WorkFolder& work);
    void takeLock(LockResult locked);

    FileSystem* fileSystem_;
    std::string path_;
    FileHandle folder_;
    FileHandle lock_;
    std::optional<JournalFailure> failure_;
};

// How long the state folder keeps what no run needs any more, in seconds.
struct TidyRules {
    static constexpr std::time_t hour = std::time_t{60} * 60;
    std::time_t temporaryAge = hour;         // a journal's temporary file of a run cut short
    std::time_t journalAge = hour * 24 * 90; // any journal
    std::size_t journals = 100;              // the newest kept
};

// Removes the temporary files of journals that were never finished, journals older than
// the bound, and the oldest beyond the bound's count; lock files are left alone. Only the state
// folder is read: the folder a journal was written for is never looked for, since a folder renamed,
// a card unplugged or mounted elsewhere can still be undone once it is back, and the way to it may
// cross a volume that no longer answers.
void tidy(const StateFolder& state, const WorkFolder& work, std::time_t now,
          const TidyRules& rules = {});

// Writes a journal entry by entry into the state folder, under a temporary name: until
// finish() puts it in place of the folder's journal in one step, the older one stays whole,
// whenever the process is killed. A rename run's finish sets the older one aside under its
// previous name (see previousJournalName) for as long as the run has moved nothing.
class JournalWriter {
public:
    JournalWriter(const StateFolder& state, const RunJournal& header);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void add(std::string_view oldName, std::string_view newName, const FileMarks& file,
             bool givenBack = false);
    [[nodiscard]] Failure finish(bool keepPrevious = false);

private:
    const StateFolder& state_;
    WorkFolder folder_;
    std::unique_ptr<AtomicFile> file_;
    JournalEncoder encoder_;
};

// Replaces the folder's journal in one step; when writing fails, the older one stays.
[[nodiscard]] Failure saveJournal(const StateFolder& state, const RunJournal& journal);
// Removes the folder's journal and the one set aside: once a run that could not write its
// own moves files, neither stands for the last run.
void removeJournal(const StateFolder& state, const WorkFolder& folder);
// Removes the journal set aside, once the run whose journal took its place has moved a file
// or an undo has put its own in place; without waiting on the disk, since a crash that
// brings it back leaves it where only a journal that moved nothing falls back to it.
void dropPreviousJournal(const StateFolder& state, const WorkFolder& folder);
// Puts the journal set aside back in place of the folder's journal, when the run of that
// one moved nothing; false when none was set aside.
[[nodiscard]] bool restorePreviousJournal(const StateFolder& state, const WorkFolder& folder);
// The folder's journal, read in pieces: none when there is none or it is another folder's
// (one made anew under the number of a removed one). Where there is none in place, the one
// set aside by a run killed before it put its own there. A journal that knows its volume is
// the folder's when it names the folder as the volume knows it, whatever the device; one
// that does not (written where the volume has no identity, or before volumes were known)
// when it names the folder's device and inode. The journal found names the folder as it
// stands now.
[[nodiscard]] JournalReading loadJournal(const StateFolder& state, const WorkFolder& folder);
// What the folder's journal offers, from its first and last bytes alone, and makes
// nothing: cheap enough for every change of folder. A damaged journal offers an undo too,
// which then tells that it is damaged.
[[nodiscard]] std::optional<JournalKind>
journalKind(FileSystem& fileSystem, const std::string& stateFolder, const WorkFolder& folder);

} // namespace tondril

#include "engine/journal/state_folder.hpp"

#include "engine/fs/atomic_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace tondril {
namespace {

// Far beyond the journal of a run of several million files.
constexpr std::size_t largestJournal = std::size_t{1} << 30;

struct Aged {
    std::string name;
    std::time_t modified = 0;
};

} // namespace

StateFolder::StateFolder(FileSystem& fileSystem, std::string path, bool make)
    : fileSystem_(&fileSystem), path_(std::move(path)) {
    if (path_.empty()) {
        return;
    }
    OwnFolderResult opened = fileSystem.openOwnFolder(path_, make);
    if (opened.failure == Failure::none) {
        folder_ = std::move(opened.folder);
    } else if (opened.foreign) {
        failure_ = JournalFailure{JournalFailure::Reason::foreign, opened.failure, path_};
    } else {
        failure_ = unwritable(opened.failure);
    }
}

StateFolder StateFolder::forRun(FileSystem& fileSystem, const std::string& path,
                                const WorkFolder& work, std::time_t now) {
    StateFolder state(fileSystem, path);
    state.lock(work.identity);
    if (state.usable()) {
        tidy(state, work, now);
    }
    return state;
}

JournalFailure StateFolder::unwritable(Failure failure) const {
    return {JournalFailure::Reason::unwritable, failure, path_};
}

void StateFolder::lock(FileIdentity work) {
    if (!folder_.isOpen()) {
        return;
    }
    LockResult locked = fileSystem_->lockIn(folder_, lockName(work));
    if (locked.busy) {
        failure_ = JournalFailure{JournalFailure::Reason::busy, Failure::none, path_};
    }
    // Where no lock file can be made (a read-only folder), a journal there still serves an
    // undo, and one to be written fails and says so on its own.
    lock_ = std::move(locked.lock);
}

void tidy(const StateFolder& state, const WorkFolder& work, std::time_t now,
          const TidyRules& rules) {
    FileSystem& fileSystem = state.fileSystem();
    const ListResult listed = fileSystem.listFolder(state.path());
    const std::string ownLock = lockName(work.identity);
    const std::string ownJournal = journalName(work.identity);
    std::vector<Aged> journals;
    for (std::size_t index = 0; index < listed.names.size(); ++index) {
        const std::string name(listed.names[index]);
        const AgeResult age = fileSystem.modifiedIn(state.folder(), name);
        if (age.failure != Failure::none || listed.kinds[index] != EntryKind::regularFile) {
            continue;
        }
        const bool old = now - age.modified > rules.temporaryAge;
        if (isJournalName(name)) {
            journals.push_back({name, age.modified});
        } else if (old && isJournalTemporaryName(name)) {
            (void)fileSystem.removeIn(state.folder(), name);
        } else if (old && isLockName(name) && name != ownLock) {
            // Held, it is a run's; taken, no run can lose it.
            if (const LockResult taken = fileSystem.lockIn(state.folder(), name);
                taken.lock.isOpen()) {
                (void)fileSystem.removeIn(state.folder(), name);
            }
        }
    }
    std::sort(journals.begin(), journals.end(),
              [](const Aged& a, const Aged& b) { return a.modified > b.modified; });
    for (std::size_t index = 0; index < journals.size(); ++index) {
        const Aged& journal = journals[index];
        const std::time_t age = now - journal.modified;
        if (journal.name == ownJournal) {
            continue; // the run itself replaces or reads it
        }
        if (index >= rules.journals || age > rules.journalAge) {
            (void)fileSystem.removeIn(state.folder(), journal.name);
        }
    }
}

JournalWriter::JournalWriter(const StateFolder& state, const RunJournal& header, bool replacing)
    : file_(std::make_unique<AtomicFile>(
          state.fileSystem(), state.folder(), journalName(header.folderIdentity),
          replacing ? AtomicFile::OldFile::keptUntilReplaced : AtomicFile::OldFile::removedFirst)),
      encoder_(header, [file = file_.get()](std::string_view bytes) { file->append(bytes); }) {}

JournalWriter::~JournalWriter() = default;

void JournalWriter::add(std::string_view oldName, std::string_view newName, FileIdentity file,
                        bool link, FileStamp stamp, bool givenBack) {
    encoder_.add(oldName, newName, file, link, stamp, givenBack);
}

Failure JournalWriter::finish() {
    encoder_.finish();
    return file_->commit();
}

Failure saveJournal(const StateFolder& state, const RunJournal& journal) {
    if (!state.usable()) {
        return Failure{Failure::accessDenied, EACCES};
    }
    JournalWriter writer(state, journal);
    for (const JournalEntry& entry : journal.entries) {
        writer.add(entry.oldName, entry.newName, entry.file, entry.link, entry.stamp);
    }
    for (const JournalEntry& entry : journal.givenBack) {
        writer.add(entry.oldName, entry.newName, entry.file, entry.link, entry.stamp, true);
    }
    return writer.finish();
}

std::optional<RunJournal> loadJournal(const StateFolder& state, const WorkFolder& folder) {
    if (!state.usable()) {
        return std::nullopt;
    }
    // A larger file is cut at the limit, and so fails its check sum.
    const std::optional<std::string> bytes =
        readWhole(state.fileSystem(), state.folder(), journalName(folder.identity), largestJournal);
    std::optional<RunJournal> journal = bytes ? decodeJournal(*bytes) : std::nullopt;
    const bool bornElsewhen = journal && journal->folderBorn != 0 && folder.born != 0 &&
                              journal->folderBorn != folder.born;
    if (journal && (journal->folderIdentity != folder.identity || bornElsewhen)) {
        return std::nullopt;
    }
    return journal;
}

std::optional<JournalKind> journalKind(FileSystem& fileSystem, const std::string& stateFolder,
                                       FileIdentity folder) {
    const StateFolder state(fileSystem, stateFolder, false);
    if (!state.usable()) {
        return std::nullopt;
    }
    const std::optional<std::string> header =
        readWhole(fileSystem, state.folder(), journalName(folder), largestJournalHeader());
    const std::optional<RunJournal> read = header ? decodeJournalHeader(*header) : std::nullopt;
    return read ? std::optional<JournalKind>(read->kind) : std::nullopt;
}

} // namespace tondril

#include "engine/journal/state_folder.hpp"

#include "engine/fs/atomic_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace tondril {
namespace {

// What a journal is read in.
constexpr std::size_t pieceSize = std::size_t{1} << 20;

struct Aged {
    std::string name;
    std::time_t modified = 0;
};

// The name the folder's journal had before journals knew their volume, and has still where
// the volume has no identity.
std::string deviceJournalName(const WorkFolder& folder) {
    return journalName(WorkFolder{folder.path, folder.identity, folder.born, {}, {}});
}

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
    state.lock(work);
    if (state.usable()) {
        tidy(state, work, now);
    }
    return state;
}

JournalFailure StateFolder::unwritable(Failure failure) const {
    return {JournalFailure::Reason::unwritable, failure, path_};
}

JournalFailure StateFolder::unreadable(JournalState journal) const {
    return {journal == JournalState::newerVersion ? JournalFailure::Reason::newer
                                                  : JournalFailure::Reason::damaged,
            Failure::none, path_};
}

void StateFolder::lock(const WorkFolder& work) {
    if (folder_.isOpen()) {
        LockResult locked = fileSystem_->lockIn(folder_, lockName(work));
        if (locked.busy || locked.failure == Failure::none) {
            takeLock(std::move(locked));
            return;
        }
    }
    // Where the state folder holds no lock file (none at all, read-only, not ours), the work
    // folder's own lock keeps a second run out all the same. A journal here still serves an
    // undo, and one to be written fails and says so on its own.
    takeLock(fileSystem_->lockCurrentFolder());
}

void StateFolder::takeLock(LockResult locked) {
    if (locked.busy) {
        failure_ = JournalFailure{JournalFailure::Reason::busy, Failure::none, path_};
    }
    lock_ = std::move(locked.lock);
}

void tidy(const StateFolder& state, const WorkFolder& work, std::time_t now,
          const TidyRules& rules) {
    FileSystem& fileSystem = state.fileSystem();
    const ListResult listed = fileSystem.listFolder(state.path());
    const std::string ownJournal = journalName(work);
    const std::string ownPrevious = previousJournalName(ownJournal);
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
        }
        // Lock files stay: taking another folder's lock even for a moment to see whether
        // it is free refuses a run there as though another held it.
    }
    std::sort(journals.begin(), journals.end(),
              [](const Aged& a, const Aged& b) { return a.modified > b.modified; });
    for (std::size_t index = 0; index < journals.size(); ++index) {
        const Aged& journal = journals[index];
        const std::time_t age = now - journal.modified;
        if (journal.name == ownJournal || journal.name == ownPrevious) {
            continue; // the run itself replaces or reads it
        }
        if (index >= rules.journals || age > rules.journalAge) {
            (void)fileSystem.removeIn(state.folder(), journal.name);
        }
    }
}

JournalWriter::JournalWriter(const StateFolder& state, const RunJournal& header)
    : state_(state), folder_(folderOf(header)),
      file_(std::make_unique<AtomicFile>(state.fileSystem(), state.folder(), journalName(folder_))),
      encoder_(header, [file = file_.get()](std::string_view bytes) { file->append(bytes); }) {}

JournalWriter::~JournalWriter() = default;

void JournalWriter::add(std::string_view oldName, std::string_view newName, const FileMarks& file,
                        bool givenBack) {
    encoder_.add(oldName, newName, file, givenBack);
}

Failure JournalWriter::finish(bool keepPrevious) {
    encoder_.finish();
    const Failure failure =
        file_->commit(keepPrevious ? previousJournalName(journalName(folder_)) : std::string());
    // The journal of a run before volumes were known no longer stands for the last run.
    if (failure == Failure::none && !folder_.volume.empty()) {
        (void)state_.fileSystem().removeIn(state_.folder(), deviceJournalName(folder_));
    }
    return failure;
}

Failure saveJournal(const StateFolder& state, const RunJournal& journal) {
    if (!state.usable()) {
        return Failure{Failure::accessDenied, EACCES};
    }
    JournalWriter writer(state, journal);
    for (const JournalEntry& entry : journal.entries) {
        writer.add(entry.oldName, entry.newName, recordedMarks(entry));
    }
    for (const JournalEntry& entry : journal.givenBack) {
        writer.add(entry.oldName, entry.newName, recordedMarks(entry), true);
    }
    return writer.finish();
}

namespace {

// The journal's file opened, and its decoder given its first and last bytes.
struct OpenedJournal {
    std::string name;
    SourceResult file;
    std::optional<JournalDecoder> decoder;
};

// The folder's journal; where there is none in place, the one set aside by a run killed
// before it put its own there; else one named after its device and inode by an older
// version.
OpenedJournal openJournal(FileSystem& fileSystem, const FileHandle& folder,
                          const WorkFolder& work) {
    OpenedJournal opened{journalName(work), {}, std::nullopt};
    opened.file = fileSystem.openFileIn(folder, opened.name);
    if (opened.file.failure == Failure::notFound) {
        opened.name = previousJournalName(opened.name);
        opened.file = fileSystem.openFileIn(folder, opened.name);
    }
    if (opened.file.failure != Failure::none && !work.volume.empty()) {
        opened.name = deviceJournalName(work);
        opened.file = fileSystem.openFileIn(folder, opened.name);
    }
    if (opened.file.failure != Failure::none) {
        return opened;
    }
    const std::uint64_t size = opened.file.size;
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, largestTrailer());
    const std::optional<std::string> head = readPiece(
        fileSystem, opened.file.file, 0, std::min<std::uint64_t>(size, largestJournalHeader()));
    const std::optional<std::string> tail =
        readPiece(fileSystem, opened.file.file, size - tailSize, tailSize);
    opened.decoder.emplace(size, head ? *head : std::string(), tail ? *tail : std::string());
    return opened;
}

} // namespace

void removeJournal(const StateFolder& state, const WorkFolder& folder) {
    if (state.usable()) {
        (void)state.fileSystem().removeIn(state.folder(), journalName(folder));
        if (!folder.volume.empty()) {
            (void)state.fileSystem().removeIn(state.folder(), deviceJournalName(folder));
        }
        dropPreviousJournal(state, folder);
    }
}

void dropPreviousJournal(const StateFolder& state, const WorkFolder& folder) {
    if (state.usable()) {
        (void)state.fileSystem().removeIn(state.folder(), previousJournalName(journalName(folder)));
    }
}

bool restorePreviousJournal(const StateFolder& state, const WorkFolder& folder) {
    const std::string name = journalName(folder);
    return state.usable() && state.fileSystem().replaceIn(state.folder(), previousJournalName(name),
                                                          name) == Failure::none;
}

JournalReading loadJournal(const StateFolder& state, const WorkFolder& folder) {
    if (!state.usable()) {
        return {};
    }
    FileSystem& fileSystem = state.fileSystem();
    OpenedJournal opened = openJournal(fileSystem, state.folder(), folder);
    if (!opened.decoder) {
        return {};
    }
    JournalDecoder& decoder = *opened.decoder;
    for (std::uint64_t offset = 0;
         decoder.state() == JournalState::whole && offset < opened.file.size;) {
        const std::optional<std::string> piece =
            readPiece(fileSystem, opened.file.file, offset,
                      std::min<std::uint64_t>(pieceSize, opened.file.size - offset));
        if (!piece || piece->empty()) {
            break;
        }
        decoder.feed(*piece);
        offset += piece->size();
    }
    JournalReading reading = decoder.finish();
    if (reading.state != JournalState::whole) {
        return reading;
    }
    RunJournal& journal = reading.journal;
    const bool bornElsewhen =
        journal.folderBorn != 0 && folder.born != 0 && journal.folderBorn != folder.born;
    // Never the device's number alone where the journal knows its volume: another card in
    // the same slot has its own.
    const bool sameFolder = journal.volume.empty() ? journal.folderIdentity == folder.identity
                                                   : journal.volume == folder.volume &&
                                                         journal.inVolume == folder.inVolume;
    if (!sameFolder || bornElsewhen) {
        return {};
    }
    // The oldest forms kept no time of their own: the journal was written before the run's
    // first move, so no file of the run was made after the second of its last change.
    if (journal.madeAt == 0) {
        const AgeResult age = fileSystem.modifiedIn(state.folder(), opened.name);
        journal.madeAt = (static_cast<std::uint64_t>(age.modified) + 1) * 1'000'000'000u;
    }
    journal.folderIdentity = folder.identity;
    journal.volume = folder.volume;
    journal.inVolume = folder.inVolume;
    return reading;
}

std::optional<JournalKind> journalKind(FileSystem& fileSystem, const std::string& stateFolder,
                                       const WorkFolder& folder) {
    const StateFolder state(fileSystem, stateFolder, false);
    if (!state.usable()) {
        return std::nullopt;
    }
    const OpenedJournal opened = openJournal(fileSystem, state.folder(), folder);
    if (!opened.decoder) {
        return std::nullopt;
    }
    // A damaged journal is offered too, so that the undo tells what became of it.
    return opened.decoder->header().kind;
}

} // namespace tondril

#include "engine/run/rename_journal.hpp"

#include "engine/fs/file_identity.hpp"
#include "engine/fs/name_snapshot.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/run/run_plan.hpp"

#include <algorithm>

namespace tondril {
namespace {

// Half a name's hash: enough to tell nearly every name met once in the run, and a name
// taken for met twice is only remembered for nothing.
std::uint32_t shortHash(std::string_view name) {
    return static_cast<std::uint32_t>(nameHash(name) >> 32);
}

// The short hashes met more than once among the old and new names of the run, sorted: a
// name met once in the whole run can never be met again, so the planner need not remember
// it. They are few, so that asking costs a look in a small table.
std::vector<std::uint32_t> namesMetTwice(const PreparedPattern& pattern, std::int32_t startNumber,
                                         std::span<const std::string_view> names) {
    std::vector<std::uint32_t> hashes;
    hashes.reserve(2 * names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        hashes.push_back(shortHash(names[index]));
        hashes.push_back(shortHash(nameOfLine(pattern, startNumber, index, names[index]).newName));
    }
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::uint32_t> twice;
    for (auto first = hashes.begin(); first != hashes.end();) {
        const std::uint32_t hash = *first;
        const auto next = std::find_if(first, hashes.end(),
                                       [hash](std::uint32_t other) { return other != hash; });
        if (next - first > 1) {
            twice.push_back(*first);
        }
        first = next;
    }
    return twice;
}

// What the journal records of a file. Where the volume keeps birth times, the file's
// identity and kind from the folder's one read: one made anew under its name later was born
// after the journal. Elsewhere its marks too (its stamp, and its generation where the volume
// keeps one), unless the name stands for another file by the step's turn.
FileMarks recordOf(FileSystem& fileSystem, const WorkFolder& work, std::string_view name,
                   FileIdentity file, bool link) {
    FileMarks record;
    record.identity = file;
    record.link = link;
    record.regular = !link;
    if (work.born == 0) {
        const std::optional<FileMarks> marks = fileSystem.marksOf(std::string(name));
        if (marks && marks->identity == file) {
            record = *marks;
        }
    }
    return record;
}

} // namespace

std::optional<JournalFailure> journalRenames(const StateFolder& state, const WorkFolder& work,
                                             const VolumeFacts& volume,
                                             const PreparedPattern& pattern,
                                             std::int32_t startNumber,
                                             std::span<const std::string_view> names) {
    if (!state.usable()) {
        return state.failure();
    }
    FileSystem& fileSystem = state.fileSystem();
    const RunJournal header{
        JournalKind::rename,       work.path, work.identity, {},           work.born,
        fileSystem.fileClockNow(), {},        work.volume,   work.inVolume};
    const std::vector<std::uint32_t> metTwice = namesMetTwice(pattern, startNumber, names);
    // One read of the folder answers for the names of the run as they are before it.
    const NameSnapshot onDisk = fileSystem.snapshotOfCurrentFolder(names.size());
    std::vector<FileIdentity> linksLookedUp;
    RunPlanner planner(
        [&](const std::string& name) -> std::optional<FileIdentity> {
            const NameSnapshot::Sighting sighting = onDisk.look(name);
            switch (sighting.state) {
            case NameSnapshot::Sighting::free:
                return std::nullopt;
            case NameSnapshot::Sighting::seen:
                return sighting.file;
            case NameSnapshot::Sighting::unknown:
                break;
            }
            const std::optional<FileMarks> marks = fileSystem.marksOf(name);
            if (marks && marks->link) {
                linksLookedUp.push_back(marks->identity);
            }
            return marks ? std::optional<FileIdentity>(marks->identity) : std::nullopt;
        },
        [&](std::string_view name) {
            return std::binary_search(metTwice.begin(), metTwice.end(), shortHash(name));
        },
        volume);
    // Begun at the first move foreseen: a run that can move nothing leaves the older
    // journal, and so the undo of the run before it, as does a run killed before its own
    // is in place.
    std::optional<JournalWriter> journal;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view oldName = names[index];
        const RenameResult result = nameOfLine(pattern, startNumber, index, oldName);
        const PlannedStep step = planner.step(oldName, result.newName);
        // A move foreseen to fail is kept too: should the name be free, or the volume take
        // it, by its turn after all, the move is made and must be undone.
        if (step.kept == KeptReason::none || step.kept == KeptReason::taken ||
            step.kept == KeptReason::tooLong || step.kept == KeptReason::refused) {
            const bool link = onDisk.isLink(*step.file) ||
                              std::find(linksLookedUp.begin(), linksLookedUp.end(), *step.file) !=
                                  linksLookedUp.end();
            if (!journal) {
                journal.emplace(state, header);
            }
            journal->add(oldName, result.newName,
                         recordOf(fileSystem, work, oldName, *step.file, link));
        }
    }
    if (!journal) {
        return std::nullopt;
    }
    // The older journal is set aside until a file moves, under the flush of the state
    // folder that puts this one in place: no wait more before the first move.
    if (const Failure failure = journal->finish(true); failure != Failure::none) {
        removeJournal(state, work);
        return state.unwritable(failure);
    }
    return std::nullopt;
}

} // namespace tondril

#include "engine/journal/rename_journal.hpp"

#include "engine/fs/name_snapshot.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/run/run_plan.hpp"

#include <algorithm>

namespace tondril {
namespace {

// The hashes of every old and new name of the run, sorted: a name met once in the whole
// run can never be met again, so the planner need not remember it.
std::vector<std::uint64_t> namesOfTheRun(const PreparedPattern& pattern, std::int32_t startNumber,
                                         std::span<const std::string_view> names) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(2 * names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        hashes.push_back(nameHash(names[index]));
        hashes.push_back(nameHash(nameOfLine(pattern, startNumber, index, names[index]).newName));
    }
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

} // namespace

Failure journalRenames(const std::string& stateFolder, const PreparedPattern& pattern,
                       std::int32_t startNumber, std::span<const std::string_view> names) {
    if (stateFolder.empty()) {
        return Failure::none;
    }
    const std::optional<WorkFolder> folder = currentWorkFolder();
    if (!folder) {
        return lastFailure();
    }
    const std::vector<std::uint64_t> runNames = namesOfTheRun(pattern, startNumber, names);
    // One read of the folder answers for the names of the run as they are before it.
    const NameSnapshot onDisk = NameSnapshot::ofCurrentFolder();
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
            return identityOf(name);
        },
        [&](std::string_view name) {
            const auto [first, last] =
                std::equal_range(runNames.begin(), runNames.end(), nameHash(name));
            return last - first > 1;
        });
    JournalWriter journal(stateFolder, JournalKind::rename, folder->path, folder->identity,
                          folder->born);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view oldName = names[index];
        const RenameResult result = nameOfLine(pattern, startNumber, index, oldName);
        const PlannedStep step = planner.step(oldName, result.newName);
        // A move foreseen to fail is kept too: should the name be free by its turn after
        // all, the move is made and must be undone.
        if (step.kept == KeptReason::none || step.kept == KeptReason::taken) {
            journal.add(oldName, result.newName, *step.file);
        }
    }
    return journal.finish();
}

} // namespace tondril

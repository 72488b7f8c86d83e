#include "engine/rename_journal.hpp"

#include "engine/run_journal.hpp"
#include "engine/run_plan.hpp"

namespace tondril {

Failure journalRenames(const std::string& stateFolder, const PreparedPattern& pattern,
                       std::int32_t startNumber, std::span<const std::string_view> names) {
    if (stateFolder.empty()) {
        return Failure::none;
    }
    std::optional<WorkFolder> folder = currentWorkFolder();
    if (!folder) {
        return lastFailure();
    }
    RunJournal journal{JournalKind::rename, std::move(folder->path), folder->identity, {}};
    journal.entries.reserve(names.size());
    RunPlanner planner;
    std::int32_t counter = startNumber;
    for (const std::string_view oldName : names) {
        RenameResult result = applyRule(pattern, oldName, counter);
        const PlannedStep step = planner.step(oldName, result.newName);
        // A move foreseen to fail is kept too: should the name be free by its turn after
        // all, the move is made and must be undone.
        if (step.outcome == StepOutcome::renamed || step.outcome == StepOutcome::nameTaken) {
            journal.entries.push_back(
                {std::string(oldName), std::move(result.newName), *step.file});
        }
        if (result.counterAdvances) {
            ++counter;
        }
    }
    return saveJournal(stateFolder, journal);
}

} // namespace tondril

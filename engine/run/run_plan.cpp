#include "engine/run/run_plan.hpp"

namespace tondril {

std::optional<FileIdentity> RunPlanner::fileAt(const std::string& name) {
    if (const auto found = moved_.find(foldedName(volume_, name)); found != moved_.end()) {
        return found->second;
    }
    return lookup_(name);
}

PlannedStep RunPlanner::step(std::string_view oldName, std::string_view newName) {
    PlannedStep planned{KeptReason::none, fileAt(std::string(oldName))};
    if (!planned.file) {
        planned.kept = KeptReason::gone;
        return planned;
    }
    if (oldName == newName) {
        planned.kept = KeptReason::unchanged;
        return planned;
    }
    if (overNameLimit(volume_, newName)) {
        planned.kept = KeptReason::tooLong;
        return planned;
    }
    if (refusesName(volume_, newName)) {
        planned.kept = KeptReason::refused;
        return planned;
    }
    // A volume that ignores case finds the file itself under its new spelling; the move
    // then only changes the spelling.
    if (const auto target = fileAt(std::string(newName)); target && target != planned.file) {
        planned.kept = KeptReason::taken;
        return planned;
    }
    // The old name goes first: on a volume that folds case both may be one name.
    remember(oldName, std::nullopt);
    remember(newName, planned.file);
    return planned;
}

void RunPlanner::remember(std::string_view name, std::optional<FileIdentity> file) {
    if (!recurs_ || recurs_(name)) {
        moved_.insert_or_assign(foldedName(volume_, name), file);
    }
}

} // namespace tondril

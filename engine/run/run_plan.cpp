#include "engine/run/run_plan.hpp"

namespace tondril {

std::string_view whyKept(StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::renamed:
        break;
    case StepOutcome::nameTaken:
        return "the new name is taken";
    case StepOutcome::nameUnchanged:
        return "the name does not change";
    case StepOutcome::oldNameGone:
        return "listed twice";
    }
    return {};
}

std::optional<FileIdentity> RunPlanner::fileAt(const std::string& name) {
    if (const auto found = moved_.find(name); found != moved_.end()) {
        return found->second;
    }
    return lookup_(name);
}

PlannedStep RunPlanner::step(std::string_view oldName, std::string_view newName) {
    std::string from(oldName);
    std::string to(newName);
    PlannedStep planned{StepOutcome::renamed, fileAt(from)};
    if (!planned.file) {
        planned.outcome = StepOutcome::oldNameGone;
        return planned;
    }
    if (from == to) {
        planned.outcome = StepOutcome::nameUnchanged;
        return planned;
    }
    // A volume that ignores case finds the file itself under its new spelling; the move
    // then only changes the spelling.
    if (const auto target = fileAt(to); target && target != planned.file) {
        planned.outcome = StepOutcome::nameTaken;
        return planned;
    }
    remember(std::move(to), planned.file);
    remember(std::move(from), std::nullopt);
    return planned;
}

void RunPlanner::remember(std::string name, std::optional<FileIdentity> file) {
    if (!recurs_ || recurs_(name)) {
        moved_.insert_or_assign(std::move(name), file);
    }
}

} // namespace tondril

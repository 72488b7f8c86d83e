#include "engine/run/run_plan.hpp"

#include "engine/rule/name_options.hpp"

namespace tondril {

bool RunPlanner::folds() const {
    return volume_.foldsCase() || volume_.dropsTrailingDots;
}

bool RunPlanner::spellingsOfOneName(const std::string& one, const std::string& other) const {
    return folds() && foldedName(volume_, one) == foldedName(volume_, other);
}

bool RunPlanner::touched(const std::string& name) const {
    return moved_.contains(folds() ? foldedName(volume_, name) : name);
}

// The file under a name of its own is a second link to it, which the move may not replace.
// Where no step foreseen so far touched either name, the folder stands as the run will
// find it, and the volume is asked as the run's move will ask it.
bool RunPlanner::onlyRespells(const std::string& from, const std::string& to,
                              const FileIdentity& target, const FileIdentity& file) const {
    if (oneFile_ && !touched(from) && !touched(to)) {
        return oneFile_(from, to);
    }
    return target == file && spellingsOfOneName(from, to);
}

std::optional<FileIdentity> RunPlanner::fileAt(const std::string& name) {
    const auto found = folds() ? moved_.find(foldedName(volume_, name)) : moved_.find(name);
    if (found != moved_.end()) {
        return found->second;
    }
    return lookup_(name);
}

PlannedStep RunPlanner::step(std::string_view oldName, std::string_view newName) {
    std::string from(oldName);
    std::string to(newName);
    PlannedStep planned{KeptReason::none, fileAt(from)};
    if (!planned.file) {
        planned.kept = KeptReason::gone;
        return planned;
    }
    if (oldName == newName) {
        planned.kept = KeptReason::unchanged;
        return planned;
    }
    if (isNoName(newName)) {
        planned.kept = KeptReason::noName;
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
    if (const auto target = fileAt(to); target && !onlyRespells(from, to, *target, *planned.file)) {
        planned.kept = KeptReason::taken;
        return planned;
    }
    // The old name goes first: on a volume that folds case both may be one name.
    remember(std::move(from), std::nullopt);
    remember(std::move(to), planned.file);
    return planned;
}

void RunPlanner::remember(std::string name, std::optional<FileIdentity> file) {
    if (!recurs_ || recurs_(name)) {
        moved_.insert_or_assign(folds() ? foldedName(volume_, name) : std::move(name), file);
    }
}

} // namespace tondril

#pragma once

#include "engine/fs/file_identity.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tondril {

// What one step of a run will do to its file, foreseen from the names taken now.
enum class StepOutcome : unsigned char {
    renamed,
    nameTaken,     // another file or a folder has the new name
    nameUnchanged, // the new name is the old one
    oldNameGone,   // nothing has the old name, as for the second line of a file listed twice
};

// Why a run leaves a file under its old name, in a few words; empty for renamed.
[[nodiscard]] std::string_view whyKept(StepOutcome outcome);

struct PlannedStep {
    StepOutcome outcome = StepOutcome::renamed;
    std::optional<FileIdentity> file; // the file under the old name, when there is one
};

// Foresees a run's moves one by one, in the run's order: each move it foresees frees the
// old name and takes the new one for the moves after it, as the run's own moves do. Names
// no step has touched are looked up on disk when first asked for.
class RunPlanner {
public:
    using Lookup = std::function<std::optional<FileIdentity>(const std::string&)>;
    // Whether a name may be met again by a later step; the planner remembers only those.
    using Recurs = std::function<bool(std::string_view)>;

    explicit RunPlanner(Lookup lookup = identityOf, Recurs recurs = nullptr)
        : lookup_(std::move(lookup)), recurs_(std::move(recurs)) {}

    [[nodiscard]] PlannedStep step(std::string_view oldName, std::string_view newName);
    // The file a name will stand for after the steps foreseen so far.
    [[nodiscard]] std::optional<FileIdentity> fileAt(const std::string& name);

private:
    void remember(std::string name, std::optional<FileIdentity> file);

    Lookup lookup_;
    Recurs recurs_;
    // The names the foreseen moves freed (none) or took.
    std::unordered_map<std::string, std::optional<FileIdentity>> moved_;
};

} // namespace tondril

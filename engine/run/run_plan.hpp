#pragma once

#include "engine/fs/file_identity.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/run/run_outcome.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tondril {

struct PlannedStep {
    KeptReason kept = KeptReason::none; // none: the file will take its new name
    std::optional<FileIdentity> file;   // the file under the old name, when there is one
};

// Foresees a run's moves one by one, in the run's order: each move it foresees frees the
// old name and takes the new one for the moves after it, as the run's own moves do. Names
// no step has touched are looked up on disk when first asked for. Names the volume cannot
// hold are foreseen as kept, and names are compared as the volume compares them.
class RunPlanner {
public:
    using Lookup = std::function<std::optional<FileIdentity>(const std::string&)>;
    // Whether a name may be met again by a later step; the planner remembers only those.
    using Recurs = std::function<bool(std::string_view)>;
    // Whether the volume takes two names for one file, asked as the run's move asks it.
    using OneFile = std::function<bool(const std::string& from, const std::string& to)>;

    explicit RunPlanner(Lookup lookup, Recurs recurs = nullptr, VolumeFacts volume = {},
                        OneFile oneFile = nullptr)
        : lookup_(std::move(lookup)), recurs_(std::move(recurs)), volume_(std::move(volume)),
          oneFile_(std::move(oneFile)) {}

    [[nodiscard]] PlannedStep step(std::string_view oldName, std::string_view newName);
    // The file a name will stand for after the steps foreseen so far.
    [[nodiscard]] std::optional<FileIdentity> fileAt(const std::string& name);

private:
    // Whether the volume compares names otherwise than byte for byte.
    [[nodiscard]] bool folds() const;
    // Whether the volume takes two names for one.
    [[nodiscard]] bool spellingsOfOneName(const std::string& one, const std::string& other) const;
    // Whether the move only gives the file under from the spelling to, whose file is target.
    [[nodiscard]] bool onlyRespells(const std::string& from, const std::string& to,
                                    const FileIdentity& target, const FileIdentity& file) const;
    // Whether a step foreseen so far freed or took the name.
    [[nodiscard]] bool touched(const std::string& name) const;
    void remember(std::string name, std::optional<FileIdentity> file);

    Lookup lookup_;
    Recurs recurs_;
    VolumeFacts volume_;
    OneFile oneFile_;
    // The names the foreseen moves freed (none) or took, in the volume's folded form.
    std::unordered_map<std::string, std::optional<FileIdentity>> moved_;
};

} // namespace tondril

#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/run_outcome.hpp"
#include "engine/run/run_plan.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tondril {

// What a forecast reads of the current folder, once: how its volume takes names and, on
// a volume that tells case apart, the names it holds with their case folded.
struct FolderFacts {
    VolumeFacts volume;
    std::vector<std::uint64_t> foldedNames; // sorted hashes

    [[nodiscard]] static FolderFacts ofCurrentFolder(FileSystem& fileSystem);
};

// One selected line as a run would leave it.
struct ForecastLine {
    std::string newName;
    KeptReason kept = KeptReason::none;
    // The new name differs from another file's name in the folder only in case: fine
    // here, but the two become one when the folder is copied to a volume that ignores
    // case. A note, not a reason to keep the name; caseTwinText() says it.
    bool caseTwin = false;
};

// Foresees a run in the current folder, line by line in the run's order: what the preview
// and a dry run show. It takes the same names as the run (nameOfLine) and foresees its
// moves as the volume will take them (RunPlanner).
class RunForecast {
public:
    // The file system outlives the forecast; names are looked up through it.
    RunForecast(FileSystem& fileSystem, const FolderFacts& folder, const PreparedPattern& pattern,
                std::int32_t startNumber);

    // The next selected line.
    [[nodiscard]] ForecastLine next(std::string_view oldName);

private:
    [[nodiscard]] bool hasCaseTwin(std::string_view oldName, std::string_view newName) const;
    void moveFolded(std::string_view oldName, std::string_view newName);

    const FolderFacts& folder_;
    const PreparedPattern& pattern_;
    std::int32_t startNumber_;
    std::size_t index_ = 0;
    RunPlanner planner_;
    // How the foreseen moves changed the count of each folded name.
    std::unordered_map<std::uint64_t, int> foldedMoves_;
};

} // namespace tondril

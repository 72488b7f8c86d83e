#include "engine/run/run_forecast.hpp"

#include "engine/fs/name_snapshot.hpp"

#include <algorithm>

namespace tondril {
namespace {

// Names are twins where a volume that folds any letter's case takes them for one.
std::uint64_t foldedHash(std::string_view name) {
    return nameHash(foldedCase(CaseFolding::unicode, name));
}

} // namespace

FolderFacts FolderFacts::ofCurrentFolder(FileSystem& fileSystem) {
    FolderFacts facts{fileSystem.volumeFactsOf("."), {}};
    if (facts.volume.foldsCase()) {
        return facts; // such a volume never holds two names that differ only in case
    }
    const ListResult listing = fileSystem.listFolder(".");
    facts.foldedNames.reserve(listing.names.size());
    for (std::size_t index = 0; index < listing.names.size(); ++index) {
        facts.foldedNames.push_back(foldedHash(listing.names[index]));
    }
    std::sort(facts.foldedNames.begin(), facts.foldedNames.end());
    return facts;
}

RunForecast::RunForecast(FileSystem& fileSystem, const FolderFacts& folder,
                         const PreparedPattern& pattern, std::int32_t startNumber)
    : folder_(folder), pattern_(pattern), startNumber_(startNumber),
      planner_([&fileSystem](const std::string& name) { return fileSystem.identityOf(name); },
               nullptr, folder.volume,
               [&fileSystem](const std::string& from, const std::string& to) {
                   return fileSystem.namesOneFile(from, to);
               }) {}

ForecastLine RunForecast::next(std::string_view oldName) {
    ForecastLine line{nameOfLine(pattern_, startNumber_, index_++, oldName).newName};
    line.kept = planner_.step(oldName, line.newName).kept;
    if (line.kept == KeptReason::none && !folder_.volume.foldsCase()) {
        line.caseTwin = hasCaseTwin(oldName, line.newName);
        moveFolded(oldName, line.newName);
    }
    return line;
}

// The new name is free, so any name of the same folded form is spelt otherwise; the
// file that moves does not count as its own twin.
bool RunForecast::hasCaseTwin(std::string_view oldName, std::string_view newName) const {
    const std::uint64_t folded = foldedHash(newName);
    const auto [first, last] =
        std::equal_range(folder_.foldedNames.begin(), folder_.foldedNames.end(), folded);
    long count = last - first;
    if (const auto moved = foldedMoves_.find(folded); moved != foldedMoves_.end()) {
        count += moved->second;
    }
    if (foldedHash(oldName) == folded) {
        --count;
    }
    return count > 0;
}

void RunForecast::moveFolded(std::string_view oldName, std::string_view newName) {
    --foldedMoves_[foldedHash(oldName)];
    ++foldedMoves_[foldedHash(newName)];
}

} // namespace tondril

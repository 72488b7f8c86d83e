/*
 * Picks regular files out of a folder listing by a ";"-separated mask, and folders out of the same
 * listing. The mask is first split into wildcard patterns. A single pattern filters the listing's
 * names in place, while several patterns copy their hits pattern by pattern.
 */
#include "engine/fs/file_listing.hpp"

#include "engine/fs/wildcard.hpp"

#include <algorithm>

namespace tondril {

namespace {

std::vector<WildcardPattern> patternsOf(std::string_view mask) {
    std::vector<WildcardPattern> patterns;
    // The loop runs up to start == size so that a piece after the last ";" is taken, and empty
    // pieces are skipped. For example, "*.jpg;;*.png" gives two patterns and "" gives none.
    for (std::size_t start = 0; start <= mask.size();) {
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        if (end > start) {
            patterns.emplace_back(mask.substr(start, end - start));
        }
        start = end + 1;
    }
    return patterns;
}

NameList filesByPatterns(ListResult&& entries, const std::vector<WildcardPattern>& patterns) {
    if (patterns.empty()) {
        return {};
    }
    if (patterns.size() == 1) {
        // The usual mask: its hits are filtered in the listing's own block of names.
        entries.names.keepIf([&](std::size_t index, std::string_view name) {
            return entries.kinds[index] == EntryKind::regularFile && patterns[0].matches(name);
        });
        return std::move(entries.names);
    }
    NameList files;
    // Looping over patterns on the outside gives the mask's order, and a name is copied once for
    // each pattern that matches it.
    for (const WildcardPattern& pattern : patterns) {
        for (std::size_t index = 0; index < entries.names.size(); ++index) {
            if (entries.kinds[index] == EntryKind::regularFile &&
                pattern.matches(entries.names[index])) {
                files.append(entries.names[index]);
            }
        }
    }
    return files;
}

} // namespace

NameList filesByMask(ListResult&& entries, std::string_view mask) {
    return filesByPatterns(std::move(entries), patternsOf(mask));
}

NameList subfoldersOf(const ListResult& entries) {
    NameList folders;
    for (std::size_t index = 0; index < entries.names.size(); ++index) {
        if (entries.kinds[index] == EntryKind::folder) {
            folders.append(entries.names[index]);
        }
    }
    return folders;
}

FileListing listFilesByMask(FileSystem& fileSystem, const std::string& folder,
                            std::string_view mask) {
    const std::vector<WildcardPattern> patterns = patternsOf(mask);
    if (patterns.empty()) {
        return {}; // nothing to find: the folder is not read
    }
    ListResult entries = fileSystem.listFolder(folder);
    // The failure is read before entries is moved into filesByPatterns.
    const Failure failure = entries.failure;
    return {filesByPatterns(std::move(entries), patterns), failure};
}

} // namespace tondril

#include "engine/fs/file_listing.hpp"

#include "engine/fs/wildcard.hpp"

#include <algorithm>

namespace tondril {

FileListing listFilesByMask(FileSystem& fileSystem, const std::string& folder,
                            std::string_view mask) {
    std::vector<WildcardPattern> patterns;
    for (std::size_t start = 0; start <= mask.size();) {
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        if (end > start) {
            patterns.emplace_back(mask.substr(start, end - start));
        }
        start = end + 1;
    }
    FileListing listing;
    if (patterns.empty()) {
        return listing;
    }
    ListResult entries = fileSystem.listFolder(folder);
    listing.failure = entries.failure;
    if (patterns.size() == 1) {
        // The usual mask: its hits are filtered in the listing's own block of names.
        entries.names.keepIf([&](std::size_t index, std::string_view name) {
            return entries.kinds[index] == EntryKind::regularFile && patterns[0].matches(name);
        });
        listing.names = std::move(entries.names);
        return listing;
    }
    for (const WildcardPattern& pattern : patterns) {
        for (std::size_t index = 0; index < entries.names.size(); ++index) {
            if (entries.kinds[index] == EntryKind::regularFile &&
                pattern.matches(entries.names[index])) {
                listing.names.append(entries.names[index]);
            }
        }
    }
    return listing;
}

FileListing listSubfolders(FileSystem& fileSystem, const std::string& folder) {
    const ListResult entries = fileSystem.listFolder(folder);
    FileListing listing{{}, entries.failure};
    for (std::size_t index = 0; index < entries.names.size(); ++index) {
        if (entries.kinds[index] == EntryKind::folder) {
            listing.names.append(entries.names[index]);
        }
    }
    return listing;
}

} // namespace tondril

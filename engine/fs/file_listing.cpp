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
    const ListResult folderEntries = fileSystem.listFolder(folder);
    listing.failure = folderEntries.failure;
    for (const WildcardPattern& pattern : patterns) {
        for (const FolderEntry& entry : folderEntries.entries) {
            if (entry.kind == EntryKind::regularFile && pattern.matches(entry.name)) {
                listing.names.append(entry.name);
            }
        }
    }
    return listing;
}

FileListing listSubfolders(FileSystem& fileSystem, const std::string& folder) {
    const ListResult folderEntries = fileSystem.listFolder(folder);
    FileListing listing{{}, folderEntries.failure};
    for (const FolderEntry& entry : folderEntries.entries) {
        if (entry.kind == EntryKind::folder) {
            listing.names.append(entry.name);
        }
    }
    return listing;
}

} // namespace tondril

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
    ListResult folderEntries = fileSystem.listFolder(folder);
    listing.failure = folderEntries.failure;
    for (std::size_t index = 0; index < patterns.size(); ++index) {
        // The last pattern's hits may take their names; no later pattern needs them.
        const bool last = index + 1 == patterns.size();
        for (FolderEntry& entry : folderEntries.entries) {
            if (entry.kind == EntryKind::regularFile && patterns[index].matches(entry.name)) {
                listing.names.push_back(last ? std::move(entry.name) : entry.name);
            }
        }
    }
    return listing;
}

FileListing listSubfolders(FileSystem& fileSystem, const std::string& folder) {
    ListResult folderEntries = fileSystem.listFolder(folder);
    FileListing listing{{}, folderEntries.failure};
    for (FolderEntry& entry : folderEntries.entries) {
        if (entry.kind == EntryKind::folder) {
            listing.names.push_back(std::move(entry.name));
        }
    }
    return listing;
}

} // namespace tondril

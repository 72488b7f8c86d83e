/*
 * Lists a folder's regular files whose names match any of a set of wildcard patterns, or its
 * subfolders, keeping the listing's error beside whatever names were read.
 */
#include "file_listing.hpp"

#include "wildcard.hpp"

#include <algorithm>

namespace tondril {

FileListing listFilesByMask(FileSystem& fileSystem, const std::string& folder,
                            std::string_view mask) {
    std::vector<WildcardPattern> patterns;
    // For "*.txt;;*.md" the pieces are "*.txt", an empty one that is skipped, and "*.md"; the loop
    // ends once start passes the size.
    for (std::size_t start = 0; start <= mask.size();) {
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        if (end > start) {
            patterns.emplace_back(mask.substr(start, end - start));
        }
        start = end + 1;
    }
    FileListing listing;
    // An empty mask, or one of semicolons alone, lists nothing and never reads the folder.
    if (patterns.empty()) {
        return listing;
    }
    ListResult folderEntries = fileSystem.listFolder(folder);
    listing.error = folderEntries.error;
    if (patterns.size() == 1) {
        // The common case moves each name instead of copying it.
        for (FolderEntry& entry : folderEntries.entries) {
            if (entry.kind == EntryKind::regularFile && patterns.front().matches(entry.name)) {
                listing.names.push_back(std::move(entry.name));
            }
        }
        return listing;
    }
    // Names come grouped by pattern, and a name matching two patterns is listed twice.
    for (const WildcardPattern& pattern : patterns) {
        for (const FolderEntry& entry : folderEntries.entries) {
            if (entry.kind == EntryKind::regularFile && pattern.matches(entry.name)) {
                listing.names.push_back(entry.name);
            }
        }
    }
    return listing;
}

FileListing listSubfolders(FileSystem& fileSystem, const std::string& folder) {
    ListResult folderEntries = fileSystem.listFolder(folder);
    FileListing listing{{}, folderEntries.error};
    for (FolderEntry& entry : folderEntries.entries) {
        if (entry.kind == EntryKind::folder) {
            listing.names.push_back(std::move(entry.name));
        }
    }
    return listing;
}

} // namespace tondril

#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/name_list.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tondril {

struct FileListing {
    // Pattern by pattern in the mask's order, each pattern's hits in the folder's order.
    // A file that two patterns match is there twice.
    NameList names;
    Failure failure = Failure::none;
};

// The regular files of a folder that a ";"-separated filter mask matches. An empty mask,
// or an empty pattern in it, matches nothing.
[[nodiscard]] FileListing listFilesByMask(FileSystem& fileSystem, const std::string& folder,
                                          std::string_view mask);

// The files by the mask and the visible sub-folders, in the folder's order, out of one
// listing already read, so that one read of a folder feeds both lists. The files are taken from the
// listing's own block of names, which they use up.
[[nodiscard]] NameList subfoldersOf(const ListResult& entries);
[[nodiscard]] NameList filesByMask(ListResult&& entries, std::string_view mask);

} // namespace tondril

#include "engine/fs/name_snapshot.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <functional>
#include <memory>

namespace tondril {

std::uint64_t nameHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

NameSnapshot NameSnapshot::of(const std::string& folder) {
    NameSnapshot snapshot;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries) {
        return snapshot;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        snapshot.hashes_.push_back(nameHash(entry->d_name));
        errno = 0;
    }
    snapshot.complete_ = errno == 0;
    std::sort(snapshot.hashes_.begin(), snapshot.hashes_.end());
    return snapshot;
}

bool NameSnapshot::mayHave(std::string_view name) const {
    return !complete_ || std::binary_search(hashes_.begin(), hashes_.end(), nameHash(name));
}

} // namespace tondril

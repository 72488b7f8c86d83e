#include "engine/fs/file_identity.hpp"

#include <sys/stat.h>

namespace tondril {

std::optional<FileIdentity> identityOf(const std::string& name) {
    struct stat status {};
    if (name.find('\0') != std::string::npos || ::lstat(name.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace tondril

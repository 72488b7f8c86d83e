#include "engine/fs/posix_probes.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tondril::posix {

std::string currentFolderPath() {
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::optional<WorkFolder> currentFolder() {
    std::string path = currentFolderPath();
    const std::optional<FileMarks> marks = marksOf(".");
    if (path.empty() || !marks) {
        return std::nullopt;
    }
    return WorkFolder{std::move(path), marks->identity, marks->born};
}

} // namespace tondril::posix

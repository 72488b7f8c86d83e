#include "engine/fs/work_folder.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tondril {

std::optional<WorkFolder> currentWorkFolder() {
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    const std::optional<FileMarks> marks = marksOf(".");
    if (!marks) {
        return std::nullopt;
    }
    return WorkFolder{std::move(path), marks->identity, marks->born};
}

} // namespace tondril

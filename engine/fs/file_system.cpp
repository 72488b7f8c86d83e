#include "engine/fs/file_system.hpp"

#include <cerrno>

namespace tondril {

Failure answerOf(FileSystem& fileSystem, const std::string& folder) {
    return fileSystem.answersWithin(folder, volumeAnswerLimit) ? Failure::none
                                                               : failureFromErrno(ETIMEDOUT);
}

Failure enterAnswering(FileSystem& fileSystem, const std::string& folder) {
    const Failure silent = answerOf(fileSystem, folder);
    return silent != Failure::none ? silent : fileSystem.setCurrentFolder(folder);
}

} // namespace tondril

#pragma once

#include "file_system.hpp"

namespace tondril {

// The file operations on Linux, by POSIX calls relative to the process's current folder.
class PosixFileSystem : public FileSystem {
public:
    int setCurrentFolder(const std::string& path) override;
    ListResult listFolder(const std::string& path) override;
    int createFolder(const std::string& name) override;
    OpenResult openExisting(const std::string& name) override;
    OpenResult createFile(const std::string& path) override;
    IoResult read(int fd, std::span<std::byte> buffer) override;
    IoResult write(int fd, std::span<const std::byte> bytes) override;
    IoResult copyRange(int fromFd, int toFd, std::size_t maxBytes) override;
    int close(int fd) override;
    int move(const std::string& from, const std::string& to) override;
};

} // namespace tondril

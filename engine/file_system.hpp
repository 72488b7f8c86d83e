#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// What a listing tells of one entry of a folder.
enum class EntryKind { regularFile, folder, other };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

struct ListResult {
    std::vector<FolderEntry> entries;
    int error = 0;
};

struct OpenResult {
    int fd = -1;
    int error = 0;
};

struct IoResult {
    std::size_t count = 0;
    int error = 0;
    // Only for copyRange: the file system cannot copy between these two files itself.
    bool unsupported = false;
};

// The file operations Tondril needs, with every failure given as one of the numbers of
// error_numbers.hpp. Relative names resolve against the process's current folder.
// Tests decorate this interface to make faults that no real file system makes on demand.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    [[nodiscard]] virtual int setCurrentFolder(const std::string& path) = 0;
    // The entries of a folder, without "." and "..", in the order the system gives them.
    [[nodiscard]] virtual ListResult listFolder(const std::string& path) = 0;
    // Fails when anything of that name exists.
    [[nodiscard]] virtual int createFolder(const std::string& name) = 0;
    // Opens an existing regular file for reading; never blocks on a FIFO or device.
    [[nodiscard]] virtual OpenResult openExisting(const std::string& name) = 0;
    // Creates a file for writing, emptying one of that name; never follows a link.
    [[nodiscard]] virtual OpenResult createFile(const std::string& path) = 0;
    [[nodiscard]] virtual IoResult read(int fd, std::span<std::byte> buffer) = 0;
    // Writes all bytes unless a write fails; count says how many were written.
    [[nodiscard]] virtual IoResult write(int fd, std::span<const std::byte> bytes) = 0;
    // Lets the system copy up to maxBytes from one file to the other; count 0 at the end.
    [[nodiscard]] virtual IoResult copyRange(int fromFd, int toFd, std::size_t maxBytes) = 0;
    [[nodiscard]] virtual int close(int fd) = 0;
    // Gives a file a new name in the same folder; never replaces an existing file or folder.
    [[nodiscard]] virtual int move(const std::string& from, const std::string& to) = 0;
};

} // namespace tondril

#include "posix_file_system.hpp"

#include "error_numbers.hpp"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tondril {
namespace {

// A NUL byte would silently cut the name short at the system boundary.
bool hasNul(const std::string& name) {
    return name.find('\0') != std::string::npos;
}

int lastError() {
    return fault::fromErrno(errno);
}

// Opened with O_NONBLOCK so that a FIFO or device never hangs the run; anything that is
// not a regular file is refused, then the descriptor is made blocking again.
OpenResult keepIfRegular(int fd) {
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, or a device without its driver.
        return {-1, errno == ENXIO ? fault::accessDenied : lastError()};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = lastError();
        ::close(fd);
        return {-1, error};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {-1, fault::accessDenied};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = lastError();
        ::close(fd);
        return {-1, error};
    }
    return {fd, fault::none};
}

EntryKind kindOf(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::regularFile;
    case DT_DIR:
        return EntryKind::folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break; // only a stat can tell what a link leads to, or what an old file system holds
    default:
        return EntryKind::other;
    }
    struct stat status {};
    if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
        return EntryKind::other;
    }
    if (S_ISREG(status.st_mode)) {
        return EntryKind::regularFile;
    }
    return S_ISDIR(status.st_mode) ? EntryKind::folder : EntryKind::other;
}

bool linkRefused(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// For file systems without hard links: claim the new name with an empty file that only
// we can have made, then move over it, so a file that appears meanwhile is never lost.
int moveOverPlaceholder(const char* from, const char* to) {
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return lastError();
    }
    ::close(fd);
    if (::rename(from, to) == 0) {
        return fault::none;
    }
    const int error = lastError();
    ::unlink(to);
    return error;
}

// For file systems that refuse RENAME_NOREPLACE: link() fails when the new name exists.
// A crash between link and unlink leaves two names, never a lost file.
int moveByLink(const char* from, const char* to) {
    if (::link(from, to) != 0) {
        const int error = errno;
        return linkRefused(error) ? moveOverPlaceholder(from, to) : fault::fromErrno(error);
    }
    if (::unlink(from) != 0) {
        const int error = lastError();
        ::unlink(to); // back to the state before, rather than a file under two names
        return error;
    }
    return fault::none;
}

} // namespace

int PosixFileSystem::setCurrentFolder(const std::string& path) {
    if (hasNul(path)) {
        return fault::badName;
    }
    return ::chdir(path.c_str()) == 0 ? fault::none : lastError();
}

ListResult PosixFileSystem::listFolder(const std::string& path) {
    ListResult result;
    if (hasNul(path)) {
        result.error = fault::badName;
        return result;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) {
        result.error = lastError();
        return result;
    }
    const int folderFd = ::dirfd(folder.get());
    errno = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        // Names that start with "." are the hidden entries of Unix, "." and ".." among them.
        if (entry->d_name[0] != '.') {
            result.entries.push_back({entry->d_name, kindOf(folderFd, *entry)});
        }
        errno = 0;
    }
    result.error = errno == 0 ? fault::none : lastError();
    return result;
}

int PosixFileSystem::createFolder(const std::string& name) {
    if (hasNul(name)) {
        return fault::badName;
    }
    return ::mkdir(name.c_str(), 0777) == 0 ? fault::none : lastError();
}

OpenResult PosixFileSystem::openExisting(const std::string& name) {
    if (hasNul(name)) {
        return {-1, fault::badName};
    }
    return keepIfRegular(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

OpenResult PosixFileSystem::createFile(const std::string& path) {
    if (hasNul(path)) {
        return {-1, fault::badName};
    }
    constexpr int flags =
        O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    return keepIfRegular(::open(path.c_str(), flags, 0666));
}

IoResult PosixFileSystem::read(int fd, std::span<std::byte> buffer) {
    if (fd < 0) {
        return {0, fault::notOpen};
    }
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count >= 0) {
            return {static_cast<std::size_t>(count), fault::none};
        }
        if (errno != EINTR) {
            return {0, lastError()};
        }
    }
}

IoResult PosixFileSystem::write(int fd, std::span<const std::byte> bytes) {
    if (fd < 0) {
        return {0, fault::notOpen};
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            return {written, fault::diskFull};
        } else if (errno != EINTR) {
            return {written, lastError()};
        }
    }
    return {written, fault::none};
}

IoResult PosixFileSystem::copyRange(int fromFd, int toFd, std::size_t maxBytes) {
    if (fromFd < 0 || toFd < 0) {
        return {0, fault::notOpen};
    }
    for (;;) {
        const ssize_t count = ::copy_file_range(fromFd, nullptr, toFd, nullptr, maxBytes, 0);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), fault::none};
        }
        switch (errno) {
        case EINTR:
            continue;
        case EXDEV:
        case EINVAL:
        case ENOSYS:
        case EOPNOTSUPP:
        case EBADF:
            return {0, fault::none, true};
        default:
            return {0, lastError()};
        }
    }
}

int PosixFileSystem::close(int fd) {
    if (fd < 0) {
        return fault::notOpen;
    }
    // Linux releases the descriptor even when close reports EINTR: never close it twice.
    return ::close(fd) == 0 || errno == EINTR ? fault::none : lastError();
}

int PosixFileSystem::move(const std::string& from, const std::string& to) {
    // Both names stay in the current folder: a "/" would move the file elsewhere.
    if (hasNul(from) || hasNul(to) || to.find('/') != std::string::npos ||
        from.find('/') != std::string::npos) {
        return fault::badName;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return fault::none;
    }
    // EINVAL is how several FUSE file systems refuse the flag; it is never worth a retry
    // without it, since that could replace a file.
    if (errno == EINVAL) {
        return moveByLink(from.c_str(), to.c_str());
    }
    return lastError();
}

} // namespace tondril

#include "engine/fs/posix_file_system.hpp"

#include "engine/fs/folder_entries.hpp"
#include "engine/fs/posix_probes.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tondril {
namespace {

// The failures the layer finds itself, each with the error the system gives its like.
constexpr Failure unusableName{Failure::badName, EINVAL};
constexpr Failure refused{Failure::accessDenied, EACCES};
constexpr Failure noRoom{Failure::diskFull, ENOSPC}; // a write that wrote nothing

// A NUL byte would silently cut the name short at the system boundary.
bool hasNul(const std::string& name) {
    return name.find('\0') != std::string::npos;
}

struct RegularFile {
    FileHandle file;
    struct stat status {};
    Failure failure = Failure::none;
};

// Opened with O_NONBLOCK so that a FIFO or device never hangs the run; anything that is
// not a regular file is refused, then the descriptor is made blocking again.
RegularFile openRegular(int folderFd, const std::string& name, int flags, mode_t mode = 0) {
    RegularFile result;
    if (hasNul(name)) {
        result.failure = unusableName;
        return result;
    }
    result.file = FileHandle(::openat(folderFd, name.c_str(), flags | O_NONBLOCK, mode));
    const int fd = result.file.descriptor();
    // The first and the last step fail alike, for causes of their own.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (fd < 0 || ::fstat(fd, &result.status) != 0) {
        result.failure = lastFailure();
    } else if (!S_ISREG(result.status.st_mode)) {
        result.failure = refused;
    } else if (const int status = ::fcntl(fd, F_GETFL);
               status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        result.failure = lastFailure();
    }
    if (result.failure != Failure::none) {
        result.file = FileHandle();
    }
    return result;
}

// proc and sys files claim a size of 0 and may never end.
bool isKernelFile(int fd) {
    struct statfs volume {};
    return ::fstatfs(fd, &volume) == 0 &&
           (volume.f_type == PROC_SUPER_MAGIC || volume.f_type == SYSFS_MAGIC);
}

EntryKind kindOf(int folderFd, unsigned char type, const char* name) {
    switch (type) {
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
    if (::fstatat(folderFd, name, &status, 0) != 0) {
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

// The names of one move, both in one folder.
struct MoveNames {
    int folder; // a descriptor, or AT_FDCWD for the current folder
    const char* from;
    const char* to;
};

// For file systems without hard links: claim the new name with an empty file that only
// we can have made, then move over it, so a file that appears meanwhile is never lost.
Failure moveOverPlaceholder(const MoveNames& move) {
    FileHandle placeholder(
        ::openat(move.folder, move.to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!placeholder.isOpen()) {
        return lastFailure();
    }
    (void)placeholder.close();
    if (::renameat(move.folder, move.from, move.folder, move.to) == 0) {
        return Failure::none;
    }
    const Failure failure = lastFailure();
    ::unlinkat(move.folder, move.to, 0);
    return failure;
}

// For file systems that refuse RENAME_NOREPLACE: link() fails when the new name exists.
// A crash between link and unlink leaves two names, never a lost file.
Failure moveByLink(const MoveNames& move) {
    if (::linkat(move.folder, move.from, move.folder, move.to, 0) != 0) {
        const int error = errno;
        return linkRefused(error) ? moveOverPlaceholder(move) : failureFromErrno(error);
    }
    if (::unlinkat(move.folder, move.from, 0) != 0) {
        const Failure failure = lastFailure();
        ::unlinkat(move.folder, move.to, 0); // back to the state before, not two names
        return failure;
    }
    return Failure::none;
}

Failure moveWithoutReplacing(const MoveNames& move) {
    if (::renameat2(move.folder, move.from, move.folder, move.to, RENAME_NOREPLACE) == 0) {
        return Failure::none;
    }
    // EINVAL is how several FUSE file systems refuse the flag; it is never worth a retry
    // without it, since that could replace a file.
    return errno == EINVAL ? moveByLink(move) : lastFailure();
}

// A folder has the mode it was made with, and a set-group-ID parent passes its bit on. A
// volume that keeps no modes gives it the mode of every folder there, its parent's.
bool hasModeOfANewFolder(int folder, const struct stat& status, mode_t made) {
    const mode_t mode = status.st_mode & 07777 & ~S_ISGID;
    if (mode == made) {
        return true;
    }
    struct stat parent {};
    return posix::keepsNoModes(folder) && ::stat(".", &parent) == 0 &&
           parent.st_dev == status.st_dev && (parent.st_mode & 07777 & ~S_ISGID) == mode;
}

// True when the open folder has no entry but "." and "..".
bool isEmptyFolder(int folder) {
    // A description of its own, so that the listing moves no offset of the caller's.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return false;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listed), ::closedir);
    if (!entries) {
        ::close(listed);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            return false;
        }
    }
    return errno == 0;
}

// What two names of one file show alike on every volume. Inode numbers are left out: some
// volumes give each spelling of a name its own (FUSE FAT), others repeat them.
bool mayBeOneFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_mode == b.st_mode && a.st_nlink == 1 && b.st_nlink == 1 &&
           a.st_uid == b.st_uid && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && S_ISREG(a.st_mode);
}

// Whether the volume takes the new name for the very file of the old one, as a volume that
// ignores case does, proven from the current folder's listing: one entry alone may be that
// file, and no other entry is spelt exactly as the new name. Each name resolves to one
// entry of the folder, and both resolve to a file that looks like that entry.
bool provenOneFile(const char* from, const char* to) {
    struct stat old {};
    struct stat taken {};
    if (::lstat(from, &old) != 0 || ::lstat(to, &taken) != 0 || !mayBeOneFile(old, taken)) {
        return false; // the usual case: another file, told apart without a listing
    }
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("."), ::closedir);
    if (!folder) {
        return false;
    }
    const int folderFd = ::dirfd(folder.get());
    int alike = 0;
    bool newNameListedApart = false;
    errno = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        struct stat status {};
        const bool like = entry->d_type != DT_DIR &&
                          ::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                          mayBeOneFile(old, status);
        alike += like ? 1 : 0;
        newNameListedApart = newNameListedApart || (!like && std::strcmp(entry->d_name, to) == 0);
        errno = 0;
    }
    return errno == 0 && alike == 1 && !newNameListedApart;
}

// Gives a file the new spelling of its name by way of a hidden name, each step without
// replacing anything: a file that takes the new name meanwhile is never lost.
Failure respell(const char* from, const char* to) {
    const std::string aside = respellName(from, to);
    if (const Failure failure = moveWithoutReplacing({AT_FDCWD, from, aside.c_str()});
        failure != Failure::none) {
        return failure;
    }
    const Failure failure = moveWithoutReplacing({AT_FDCWD, aside.c_str(), to});
    if (failure != Failure::none) {
        (void)moveWithoutReplacing({AT_FDCWD, aside.c_str(), from});
    }
    return failure;
}

} // namespace

Failure PosixFileSystem::setCurrentFolder(const std::string& path) {
    if (hasNul(path)) {
        return unusableName;
    }
    return ::chdir(path.c_str()) == 0 ? Failure::none : lastFailure();
}

ListResult PosixFileSystem::listFolder(const std::string& path) {
    const OpenResult folder = openFolder(path);
    if (folder.failure != Failure::none) {
        return {{}, {}, folder.failure};
    }
    return listFolderIn(folder.file);
}

OpenResult PosixFileSystem::openFolder(const std::string& path) {
    if (hasNul(path)) {
        return {{}, unusableName};
    }
    FileHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
        return {{}, lastFailure()};
    }
    return {std::move(folder), Failure::none};
}

Failure PosixFileSystem::enterFolder(const FileHandle& folder) {
    return ::fchdir(folder.descriptor()) == 0 ? Failure::none : lastFailure();
}

ListResult PosixFileSystem::listFolderIn(const FileHandle& folder) {
    // The folder's own size bounds its names' bytes on most file systems, so that the block
    // of names is made once at about its size instead of growing by copies.
    constexpr std::size_t averageEntry = 24;
    constexpr off_t largestReserve = off_t{1} << 30;
    ListResult result;
    const int folderFd = folder.descriptor();
    struct stat status {};
    if (::fstat(folderFd, &status) == 0 && status.st_size > off_t{1} << 16) {
        const auto bytes = static_cast<std::size_t>(std::min(status.st_size, largestReserve));
        result.names.reserve(bytes / averageEntry, bytes);
        result.kinds.reserve(bytes / averageEntry);
    }
    const int error = posix::forEachEntry(folderFd, [&](const dirent64& entry) {
        // Names that start with "." are the hidden entries of Unix, "." and ".." among them.
        if (entry.d_name[0] != '.') {
            result.names.append(entry.d_name);
            result.kinds.push_back(kindOf(folderFd, entry.d_type, entry.d_name));
        }
    });
    result.failure = error == 0 ? Failure::none : failureFromErrno(error);
    return result;
}

OpenResult PosixFileSystem::createPrivateFolder(const std::string& name) {
    if (hasNul(name)) {
        return {{}, unusableName};
    }
    constexpr mode_t privateMode = 0700;
    if (::mkdir(name.c_str(), privateMode) != 0) {
        return {{}, lastFailure()};
    }
    // Whoever can write the current folder can swap the new folder for a link, a folder of
    // their own or one of ours (rename replaces an empty folder) before it is opened; from
    // here on only the descriptor counts.
    FileHandle folder(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen()) {
        return {{}, errno == ELOOP || errno == ENOTDIR ? refused : lastFailure()};
    }
    struct stat status {};
    if (::fstat(folder.descriptor(), &status) != 0) {
        return {{}, lastFailure()};
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        !hasModeOfANewFolder(folder.descriptor(), status, privateMode) ||
        !isEmptyFolder(folder.descriptor())) {
        return {{}, refused};
    }
    return {std::move(folder), Failure::none};
}

SourceResult PosixFileSystem::openSource(const std::string& name) {
    RegularFile source = openRegular(AT_FDCWD, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source.failure != Failure::none) {
        return {{}, 0, 0, 0, false, source.failure};
    }
    if (isKernelFile(source.file.descriptor())) {
        return {{}, 0, 0, 0, false, refused};
    }
    constexpr std::uint64_t blockBytes = 512; // the unit of st_blocks
    const auto size = static_cast<std::uint64_t>(source.status.st_size);
    const bool sparse = static_cast<std::uint64_t>(source.status.st_blocks) * blockBytes < size;
    return {std::move(source.file),
            size,
            static_cast<unsigned>(source.status.st_mode & 0777),
            static_cast<unsigned>(source.status.st_gid),
            sparse,
            Failure::none};
}

OpenResult PosixFileSystem::createFileIn(const FileHandle& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return {{}, Failure::notOpen};
    }
    // O_EXCL: a file or link planted under the name is never opened, let alone emptied.
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    RegularFile created = openRegular(folder.descriptor(), name, flags, 0600);
    return {std::move(created.file), created.failure};
}

DataSpan PosixFileSystem::findData(const FileHandle& file, std::uint64_t offset,
                                   std::uint64_t limit) {
    if (!file.isOpen()) {
        return {0, 0, Failure::notOpen};
    }
    if (offset >= limit) {
        return {limit, limit};
    }
    const off_t start = ::lseek(file.descriptor(), static_cast<off_t>(offset), SEEK_DATA);
    if (start < 0) {
        switch (errno) {
        case ENXIO:
            return {limit, limit}; // nothing but a hole up to the end
        case EINVAL:
        case EOPNOTSUPP:
            return {offset, limit}; // a file system that cannot tell: all of it is data
        default:
            return {0, 0, lastFailure()};
        }
    }
    const auto dataStart = std::min(static_cast<std::uint64_t>(start), limit);
    const off_t hole = ::lseek(file.descriptor(), start, SEEK_HOLE);
    const std::uint64_t dataEnd = hole < 0 ? limit : static_cast<std::uint64_t>(hole);
    return {dataStart, std::clamp(dataEnd, dataStart, limit)};
}

IoResult PosixFileSystem::readAt(const FileHandle& file, std::uint64_t offset,
                                 std::span<std::byte> buffer) {
    if (!file.isOpen()) {
        return {0, Failure::notOpen};
    }
    for (;;) {
        const ssize_t count =
            ::pread(file.descriptor(), buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (count >= 0) {
            return {static_cast<std::size_t>(count), Failure::none};
        }
        if (errno != EINTR) {
            return {0, lastFailure()};
        }
    }
}

IoResult PosixFileSystem::writeAt(const FileHandle& file, std::uint64_t offset,
                                  std::span<const std::byte> bytes) {
    if (!file.isOpen()) {
        return {0, Failure::notOpen};
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::pwrite(file.descriptor(), bytes.data() + written, bytes.size() - written,
                     static_cast<off_t>(offset + written));
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            return {written, noRoom};
        } else if (errno != EINTR) {
            return {written, lastFailure()};
        }
    }
    return {written, Failure::none};
}

RangeResult PosixFileSystem::copyRange(const FileHandle& from, const FileHandle& to,
                                       std::uint64_t offset, std::size_t length) {
    if (!from.isOpen() || !to.isOpen()) {
        return {0, Failure::notOpen};
    }
    for (;;) {
        auto fromOffset = static_cast<loff_t>(offset);
        auto toOffset = static_cast<loff_t>(offset);
        const ssize_t count = ::copy_file_range(from.descriptor(), &fromOffset, to.descriptor(),
                                                &toOffset, length, 0);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), Failure::none};
        }
        switch (errno) {
        case EINTR:
            continue;
        case EXDEV:
        case EINVAL:
        case ENOSYS:
        case EOPNOTSUPP:
        case EBADF:
            return {0, Failure::none, true};
        default:
            return {0, lastFailure()};
        }
    }
}

Failure PosixFileSystem::setLength(const FileHandle& file, std::uint64_t length) {
    if (!file.isOpen()) {
        return Failure::notOpen;
    }
    return ::ftruncate(file.descriptor(), static_cast<off_t>(length)) == 0 ? Failure::none
                                                                           : lastFailure();
}

Failure PosixFileSystem::setPermissions(const FileHandle& file, unsigned permissions) {
    if (!file.isOpen()) {
        return Failure::notOpen;
    }
    return ::fchmod(file.descriptor(), permissions) == 0 ? Failure::none : lastFailure();
}

Failure PosixFileSystem::setGroup(const FileHandle& file, unsigned group) {
    if (!file.isOpen()) {
        return Failure::notOpen;
    }
    // Most copies have their file's group already; a change would cost an inode write.
    struct stat status {};
    if (::fstat(file.descriptor(), &status) == 0 && status.st_gid == group) {
        return Failure::none;
    }
    return ::fchown(file.descriptor(), static_cast<uid_t>(-1), static_cast<gid_t>(group)) == 0
               ? Failure::none
               : lastFailure();
}

Failure PosixFileSystem::renameIn(const FileHandle& folder, const std::string& from,
                                  const std::string& to) {
    if (!folder.isOpen()) {
        return Failure::notOpen;
    }
    if (hasNul(from) || hasNul(to)) {
        return unusableName;
    }
    return moveWithoutReplacing({folder.descriptor(), from.c_str(), to.c_str()});
}

Failure PosixFileSystem::removeIn(const FileHandle& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return Failure::notOpen;
    }
    if (hasNul(name)) {
        return unusableName;
    }
    return ::unlinkat(folder.descriptor(), name.c_str(), 0) == 0 ? Failure::none : lastFailure();
}

OwnFolderResult PosixFileSystem::openOwnFolder(const std::string& path, bool make) {
    if (hasNul(path) || !path.starts_with('/')) {
        return {{}, unusableName};
    }
    for (std::size_t end = path.find('/', 1); make; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.ends_with('/') && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return {{}, lastFailure()};
        }
        if (end == std::string::npos) {
            break;
        }
    }
    FileHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen()) {
        const Failure failure = lastFailure();
        struct stat status {};
        const bool link = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        return link ? OwnFolderResult{{}, refused, true} : OwnFolderResult{{}, failure};
    }
    struct stat status {};
    if (::fstat(folder.descriptor(), &status) != 0) {
        return {{}, lastFailure()};
    }
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return {{}, refused, true};
    }
    return {std::move(folder)};
}

SourceResult PosixFileSystem::openFileIn(const FileHandle& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return {{}, 0, 0, 0, false, Failure::notOpen};
    }
    RegularFile file =
        openRegular(folder.descriptor(), name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (file.failure != Failure::none) {
        return {{}, 0, 0, 0, false, file.failure};
    }
    return {std::move(file.file),
            static_cast<std::uint64_t>(file.status.st_size),
            static_cast<unsigned>(file.status.st_mode & 0777),
            static_cast<unsigned>(file.status.st_gid),
            false,
            Failure::none};
}

Failure PosixFileSystem::flush(const FileHandle& file) {
    if (!file.isOpen()) {
        return Failure::notOpen;
    }
    return ::fsync(file.descriptor()) == 0 ? Failure::none : lastFailure();
}

Failure PosixFileSystem::replaceIn(const FileHandle& folder, const std::string& from,
                                   const std::string& to) {
    if (!folder.isOpen()) {
        return Failure::notOpen;
    }
    if (hasNul(from) || hasNul(to)) {
        return unusableName;
    }
    const int fd = folder.descriptor();
    return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? Failure::none : lastFailure();
}

namespace {

// Locks an open file without waiting; none once the lock is taken, else why it is not.
std::optional<LockResult> takeLock(const FileHandle& file) {
    if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0) {
        return std::nullopt;
    }
    return errno == EWOULDBLOCK ? LockResult{{}, Failure::none, true}
                                : LockResult{{}, lastFailure()};
}

} // namespace

LockResult PosixFileSystem::lockIn(const FileHandle& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return {{}, Failure::notOpen};
    }
    constexpr int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    // A lock file removed between its opening and its locking locks nothing: take the one
    // that has the name now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        RegularFile lock = openRegular(folder.descriptor(), name, flags, 0600);
        if (lock.failure != Failure::none) {
            return {{}, lock.failure};
        }
        if (std::optional<LockResult> refusedLock = takeLock(lock.file)) {
            return std::move(*refusedLock);
        }
        struct stat named {};
        if (::fstatat(folder.descriptor(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == lock.status.st_ino && named.st_dev == lock.status.st_dev) {
            return {std::move(lock.file)};
        }
    }
    return {{}, refused};
}

LockResult PosixFileSystem::lockCurrentFolder() {
    FileHandle folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
        return {{}, lastFailure()};
    }
    if (std::optional<LockResult> refusedLock = takeLock(folder)) {
        return std::move(*refusedLock);
    }
    return {std::move(folder)};
}

AgeResult PosixFileSystem::modifiedIn(const FileHandle& folder, const std::string& name) {
    if (!folder.isOpen()) {
        return {0, Failure::notOpen};
    }
    struct stat status {};
    if (hasNul(name) ||
        ::fstatat(folder.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return {0, hasNul(name) ? unusableName : lastFailure()};
    }
    return {static_cast<std::int64_t>(status.st_mtim.tv_sec)};
}

Failure PosixFileSystem::move(const std::string& from, const std::string& to) {
    // Both names stay in the current folder: a "/" would move the file elsewhere, and no
    // file can be called "", "." or "..".
    if (hasNul(from) || hasNul(to) || to.find('/') != std::string::npos ||
        from.find('/') != std::string::npos || to.empty() || to == "." || to == "..") {
        return unusableName;
    }
    const Failure failure = moveWithoutReplacing({AT_FDCWD, from.c_str(), to.c_str()});
    if (failure == Failure::exists && from != to && namesOneFile(from, to)) {
        return respell(from.c_str(), to.c_str());
    }
    return failure;
}

bool PosixFileSystem::namesOneFile(const std::string& from, const std::string& to) {
    return !hasNul(from) && !hasNul(to) && provenOneFile(from.c_str(), to.c_str());
}

std::optional<FileIdentity> PosixFileSystem::identityOf(const std::string& name) {
    return posix::identityOf(name);
}

std::optional<FileMarks> PosixFileSystem::marksOf(const std::string& name) {
    return posix::marksOf(name);
}

std::uint64_t PosixFileSystem::fileClockNow() {
    return posix::fileClockNow();
}

std::optional<WorkFolder> PosixFileSystem::currentFolder() {
    return posix::currentFolder();
}

std::string PosixFileSystem::currentFolderPath() {
    return posix::currentFolderPath();
}

NameSnapshot PosixFileSystem::snapshotOfCurrentFolder(std::size_t expected) {
    return NameSnapshot::ofCurrentFolder(expected);
}

MountTable PosixFileSystem::mountTable() {
    return posix::mountTable();
}

VolumeFacts PosixFileSystem::volumeFactsOf(const std::string& folder) {
    return posix::volumeFactsOf(folder, mountTable());
}

bool PosixFileSystem::answersWithin(const std::string& folder, std::chrono::milliseconds limit) {
    return posix::answersWithin(folder, limit);
}

} // namespace tondril

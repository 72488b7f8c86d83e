/*
 * Reads what the kernel keeps of a file under a name, never following a symbolic link, and judges
 * from two such readings whether a name still stands for one file. marksOf takes the file's kind,
 * identity, size, write time and birth time from statx, then adds a regular file's generation. It
 * reads the NTFS creation attribute only where neither a birth time nor a generation was found.
 * sameFileAs compares the most telling marks first.
 */
#include "engine/fs/posix_probes.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace tondril::posix {
namespace {

// Whole seconds are scaled to nanoseconds and the fraction is added: 2 s with a fraction of 500
// gives 2'000'000'500.
std::uint64_t nanoseconds(std::int64_t seconds, std::uint32_t fraction) {
    return static_cast<std::uint64_t>(seconds) * 1'000'000'000U + fraction;
}

// The generation of a regular file, asked through a descriptor of its own that never
// waits (a FIFO or device is never opened: only a regular file gets here).
void addGeneration(const std::string& name, FileMarks& marks) {
    // O_NOFOLLOW makes the open fail on a symbolic link instead of reaching its target. A failed
    // open leaves the marks without a generation.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return;
    }
    int generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        marks.generation = static_cast<std::uint32_t>(generation);
        marks.hasGeneration = true;
    }
    ::close(fd);
}

// NTFS keeps when a file was made, but ntfs-3g tells it only as an attribute of its own:
// 100 ns steps since 1601.
void addNtfsBirth(const std::string& name, FileMarks& marks) {
    constexpr std::uint64_t stepsTo1970 = 116'444'736'000'000'000ULL;
    std::uint64_t steps = 0;
    // Only a full eight-byte value counts. A value at or before the 1970 mark is left out, so born
    // stays 0 rather than wrapping below zero. Example: stepsTo1970 + 10 steps gives born = 1000
    // ns.
    if (::lgetxattr(name.c_str(), "system.ntfs_crtime", &steps, sizeof steps) ==
            static_cast<ssize_t>(sizeof steps) &&
        steps > stepsTo1970) {
        marks.born = (steps - stepsTo1970) * 100;
    }
}

} // namespace

std::optional<FileIdentity> identityOf(const std::string& name) {
    struct stat status {};
    // A name holding a NUL would reach the system cut short at it, naming another file, so it is
    // treated as naming no file.
    if (name.find('\0') != std::string::npos || ::lstat(name.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileMarks> marksOf(const std::string& name) {
    struct statx status {};
    constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (name.find('\0') != std::string::npos ||
        ::statx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW, wanted, &status) != 0) {
        return std::nullopt;
    }
    FileMarks marks;
    marks.identity = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
    marks.link = S_ISLNK(status.stx_mode);
    marks.regular = S_ISREG(status.stx_mode);
    if ((status.stx_mask & STATX_BTIME) != 0) {
        marks.born = nanoseconds(status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
    }
    marks.stamp = {status.stx_size, nanoseconds(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec)};
    if (marks.regular) {
        addGeneration(name, marks);
        if (marks.born == 0 && !marks.hasGeneration) {
            addNtfsBirth(name, marks);
        }
    }
    return marks;
}

std::uint64_t fileClockNow() {
    // Files are stamped from the coarse clock, or finer; never later than the fine one.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
}

} // namespace tondril::posix

namespace tondril {
namespace {

bool sameTime(std::uint64_t a, std::uint64_t b, std::uint64_t granularity) {
    // A granularity of 0 becomes 1 ns, so the times must then be equal. With FAT's 2'000'000'000
    // ns, stamps 1.5 s apart still match.
    const std::uint64_t step = granularity == 0 ? 1 : granularity;
    return (a > b ? a - b : b - a) < step;
}

} // namespace

bool sameFileAs(const FileMarks& recorded, const FileMarks& now, const VolumeFacts& volume,
                std::uint64_t runBegan) {
    const std::uint64_t granularity = volume.timeGranularity;
    if (recorded.link != now.link || recorded.regular != now.regular ||
        (volume.stableInodes && recorded.identity.inode != now.identity.inode)) {
        return false;
    }
    const bool generations = recorded.hasGeneration && now.hasGeneration;
    if (generations && recorded.generation != now.generation) {
        return false;
    }
    const bool births = recorded.born != 0 && now.born != 0;
    // When both sides have a birth time, it alone decides; size and write time are not looked at.
    if (births) {
        return sameTime(recorded.born, now.born, granularity);
    }
    if (generations) {
        return true;
    }
    // As a last resort, the sizes must be equal and either the write time must match or, where
    // renames rewrite it, it must be no more than one granularity before runBegan. With a
    // granularity of 2 s, a write time of runBegan - 1 s passes.
    return recorded.stamp.size == now.stamp.size &&
           (sameTime(recorded.stamp.modified, now.stamp.modified, granularity) ||
            (volume.rewritesWriteTimes && now.stamp.modified + granularity >= runBegan));
}

} // namespace tondril

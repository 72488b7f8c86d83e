#include "engine/fs/posix_probes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

namespace tondril::posix {
namespace {

std::uint64_t nanoseconds(std::int64_t seconds, std::uint32_t fraction) {
    return static_cast<std::uint64_t>(seconds) * 1'000'000'000U + fraction;
}

} // namespace

std::optional<FileIdentity> identityOf(const std::string& name) {
    struct stat status {};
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
    return marks;
}

std::uint64_t fileClockNow() {
    // Files are stamped from the coarse clock, or finer; never later than the fine one.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
}

} // namespace tondril::posix

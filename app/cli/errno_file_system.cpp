/*
 * Wraps each PosixFileSystem operation so that, when it fails, the errno behind its Failure is
 * remembered, and a message can give the system's own words rather than only the Failure. Each
 * override forwards to the base class and passes the result through kept, which reads errno before
 * anything can change it. kept stores that errno in errors_ under the failure, so a later failure
 * of the same kind replaces an earlier one. errorBehind hands the stored number back, and
 * systemText turns a failure and an errno into text.
 */
#include "app/cli/errno_file_system.hpp"

#include "engine/run/failure_report.hpp"

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace tondril {
namespace {

// The errno a failure stands for when the one it came from is not known.
int errnoOf(Failure failure) {
    // Failures numbered above otherBase carry their errno shifted by it: a failure numbered 1013
    // gives errno 13.
    constexpr int otherBase = 1000; // every errno without a failure of its own
    switch (failure) {
    case Failure::none:
        return 0;
    case Failure::notFound:
        return ENOENT;
    case Failure::badName:
        return EINVAL;
    case Failure::tooManyOpen:
        return EMFILE;
    case Failure::accessDenied:
        return EACCES;
    case Failure::diskFull:
        return ENOSPC;
    case Failure::exists:
        return EEXIST;
    // These three have no errno of their own. They reach the test below, which gives EIO unless
    // their number lies above otherBase.
    case Failure::readPastEnd:
    case Failure::notOpen:
    case Failure::badNumber:
        break;
    }
    return numberOf(failure) > otherBase ? numberOf(failure) - otherBase : EIO;
}

} // namespace

// Serves both results that are a bare Failure and result structs with a failure member, and
// returns the result unchanged.
template <typename Result> Result ErrnoFileSystem::kept(Result result) {
    const int error = errno; // before anything here can change it
    Failure failure = Failure::none;
    if constexpr (std::is_same_v<Result, Failure>) {
        failure = result;
    } else {
        failure = result.failure;
    }
    if (failure != Failure::none) {
        // A failure the layer found itself (a "/" in a name) sets no errno of its own.
        errors_[failure] = failureFromErrno(error) == failure ? error : errnoOf(failure);
    }
    return result;
}

int ErrnoFileSystem::errorBehind(Failure failure) const {
    const auto found = errors_.find(failure);
    // Gives 0 when no operation has failed with this failure yet.
    return found == errors_.end() ? 0 : found->second;
}

Failure ErrnoFileSystem::setCurrentFolder(const std::string& path) {
    return kept(PosixFileSystem::setCurrentFolder(path));
}
ListResult ErrnoFileSystem::listFolder(const std::string& path) {
    return kept(PosixFileSystem::listFolder(path));
}
OpenResult ErrnoFileSystem::createPrivateFolder(const std::string& name) {
    return kept(PosixFileSystem::createPrivateFolder(name));
}
SourceResult ErrnoFileSystem::openSource(const std::string& name) {
    return kept(PosixFileSystem::openSource(name));
}
OpenResult ErrnoFileSystem::createFileIn(const FileHandle& folder, const std::string& name) {
    return kept(PosixFileSystem::createFileIn(folder, name));
}
DataSpan ErrnoFileSystem::findData(const FileHandle& file, std::uint64_t offset,
                                   std::uint64_t limit) {
    return kept(PosixFileSystem::findData(file, offset, limit));
}
IoResult ErrnoFileSystem::readAt(const FileHandle& file, std::uint64_t offset,
                                 std::span<std::byte> buffer) {
    return kept(PosixFileSystem::readAt(file, offset, buffer));
}
IoResult ErrnoFileSystem::writeAt(const FileHandle& file, std::uint64_t offset,
                                  std::span<const std::byte> bytes) {
    return kept(PosixFileSystem::writeAt(file, offset, bytes));
}
RangeResult ErrnoFileSystem::copyRange(const FileHandle& from, const FileHandle& to,
                                       std::uint64_t offset, std::size_t length) {
    return kept(PosixFileSystem::copyRange(from, to, offset, length));
}
Failure ErrnoFileSystem::setLength(const FileHandle& file, std::uint64_t length) {
    return kept(PosixFileSystem::setLength(file, length));
}
Failure ErrnoFileSystem::setPermissions(const FileHandle& file, unsigned permissions) {
    return kept(PosixFileSystem::setPermissions(file, permissions));
}
Failure ErrnoFileSystem::setGroup(const FileHandle& file, unsigned group) {
    return kept(PosixFileSystem::setGroup(file, group));
}
Failure ErrnoFileSystem::renameIn(const FileHandle& folder, const std::string& from,
                                  const std::string& to) {
    return kept(PosixFileSystem::renameIn(folder, from, to));
}
Failure ErrnoFileSystem::removeIn(const FileHandle& folder, const std::string& name) {
    return kept(PosixFileSystem::removeIn(folder, name));
}
Failure ErrnoFileSystem::move(const std::string& from, const std::string& to) {
    return kept(PosixFileSystem::move(from, to));
}

std::string systemText(Failure failure, int error) {
    // The stored errno agrees with the failure, so strerror gives the system's exact words.
    if (failureFromErrno(error) == failure) {
        return std::strerror(error);
    }
    switch (failure) {
    case Failure::readPastEnd:
    case Failure::notOpen:
    case Failure::badNumber:
        return failureText(failure); // found by Tondril itself: the system has no words
    default:
        // Otherwise strerror gets the errno errnoOf derives from the failure, for example ENOENT
        // for notFound.
        return std::strerror(errnoOf(failure));
    }
}

} // namespace tondril

#include "engine/fs/failure.hpp"

#include <cerrno>

namespace tondril {
namespace {

constexpr int otherBase = 1000;

int numberOfError(int error) noexcept {
    switch (error) {
    case 0:
        return Failure::none;
    case ENOENT:
        return Failure::notFound;
    // The name itself is unusable.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ:
        return Failure::badName;
    case EMFILE:
    case ENFILE:
        return Failure::tooManyOpen;
    // Refused by rights, by the medium or by the file's own state; ENXIO is a FIFO without
    // a reader or a device without its driver.
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case ENXIO:
        return Failure::accessDenied;
    // No room left for the data.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Failure::diskFull;
    case EEXIST:
        return Failure::exists;
    default:
        return otherBase + error;
    }
}

} // namespace

Failure Failure::ofError(int error) noexcept {
    Failure failure;
    failure.number_ = numberOfError(error);
    failure.error_ = error;
    return failure;
}

Failure lastFailure() noexcept {
    return Failure::ofError(errno);
}

} // namespace tondril

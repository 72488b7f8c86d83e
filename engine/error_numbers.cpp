#include "error_numbers.hpp"

#include <cerrno>

namespace tondril::fault {

int fromErrno(int error) noexcept {
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return notFound;
    // The name itself is unusable.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EILSEQ:
        return badName;
    case EMFILE:
    case ENFILE:
        return tooManyOpen;
    // Refused by rights, by the medium or by the file's own state.
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return accessDenied;
    // No room left for the data.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EEXIST:
        return exists;
    default:
        return otherBase + error;
    }
}

} // namespace tondril::fault

#include "engine/fs/file_handle.hpp"

#include <cerrno>
#include <unistd.h>

namespace tondril {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        (void)close();
        descriptor_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle() {
    (void)close();
}

Failure FileHandle::close() noexcept {
    if (!isOpen()) {
        return Failure::notOpen;
    }
    // Linux releases the descriptor even when close reports EINTR: never close it twice.
    if (::close(release()) == 0 || errno == EINTR) {
        return Failure::none;
    }
    return lastFailure();
}

} // namespace tondril

#pragma once

#include "engine/fs/failure.hpp"

namespace tondril {

// An open file or folder that closes itself. close() says how closing went, which matters
// for a file that was written; the destructor closes whatever is still open and ignores
// the outcome.
class FileHandle {
public:
    FileHandle() noexcept = default;
    explicit FileHandle(int descriptor) noexcept : descriptor_(descriptor) {}
    FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    [[nodiscard]] bool isOpen() const noexcept { return descriptor_ >= 0; }
    // The system's descriptor, -1 when not open.
    [[nodiscard]] int descriptor() const noexcept { return descriptor_; }

    // Closes the file; a handle that is not open gives Failure::notOpen.
    [[nodiscard]] Failure close() noexcept;

private:
    int release() noexcept {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }

    int descriptor_ = -1;
};

} // namespace tondril

#pragma once

#include "engine/fs/file_system.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tondril {

// A file that takes the place of another of an open folder in one step: written under a
// temporary name beside it (its name, a dot and six characters), readable by its owner
// alone, flushed to the disk, renamed over the old file, and the folder flushed so that the
// rename lasts. Until commit() has renamed, the old file stays whole; a failure of any step
// leaves it so, and the temporary file goes with the object unless committed.
class AtomicFile {
public:
    AtomicFile(FileSystem& fileSystem, const FileHandle& folder, std::string name);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes at the end; after a failure nothing more is written.
    void append(std::string_view bytes);
    // With aside, the old file is first renamed to it (over what has that name), under
    // the same flush of the folder: it outlasts the replacement.
    [[nodiscard]] Failure commit(const std::string& aside = {});

private:
    FileSystem& fileSystem_;
    const FileHandle& folder_;
    std::string name_;
    std::string temporary_;
    FileHandle file_;
    std::uint64_t length_ = 0;
    Failure failure_ = Failure::none;
};

// Whether a name is an atomic file's temporary name.
[[nodiscard]] bool isTemporaryName(std::string_view name);

// Up to size bytes of an open file from offset on, fewer at its end; none when a read fails.
[[nodiscard]] std::optional<std::string> readPiece(FileSystem& fileSystem, const FileHandle& file,
                                                   std::uint64_t offset, std::uint64_t size);

// At most limit bytes of a regular file of an open folder; none when it cannot be read.
[[nodiscard]] std::optional<std::string> readWhole(FileSystem& fileSystem, const FileHandle& folder,
                                                   const std::string& name, std::size_t limit);

} // namespace tondril

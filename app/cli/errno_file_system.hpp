#pragma once

#include "engine/fs/posix_file_system.hpp"

#include <map>
#include <string>

namespace tondril {

// The real file system, remembering the system's own error behind each kind of failure,
// so that the shell is told a failure as the system words it, in the user's language. Kept
// by kind: a later call that failed otherwise (the journal's, after a backup's copy) does
// not change the words of an earlier failure.
class ErrnoFileSystem : public PosixFileSystem {
public:
    [[nodiscard]] Failure setCurrentFolder(const std::string& path) override;
    [[nodiscard]] ListResult listFolder(const std::string& path) override;
    [[nodiscard]] OpenResult createPrivateFolder(const std::string& name) override;
    [[nodiscard]] SourceResult openSource(const std::string& name) override;
    [[nodiscard]] OpenResult createFileIn(const FileHandle& folder,
                                          const std::string& name) override;
    [[nodiscard]] DataSpan findData(const FileHandle& file, std::uint64_t offset,
                                    std::uint64_t limit) override;
    [[nodiscard]] IoResult readAt(const FileHandle& file, std::uint64_t offset,
                                  std::span<std::byte> buffer) override;
    [[nodiscard]] IoResult writeAt(const FileHandle& file, std::uint64_t offset,
                                   std::span<const std::byte> bytes) override;
    [[nodiscard]] RangeResult copyRange(const FileHandle& from, const FileHandle& to,
                                        std::uint64_t offset, std::size_t length) override;
    [[nodiscard]] Failure setLength(const FileHandle& file, std::uint64_t length) override;
    [[nodiscard]] Failure setPermissions(const FileHandle& file, unsigned permissions) override;
    [[nodiscard]] Failure setGroup(const FileHandle& file, unsigned group) override;
    [[nodiscard]] Failure renameIn(const FileHandle& folder, const std::string& from,
                                   const std::string& to) override;
    [[nodiscard]] Failure removeIn(const FileHandle& folder, const std::string& name) override;
    [[nodiscard]] Failure move(const std::string& from, const std::string& to) override;

    // The errno of the last call that failed with failure; 0 before any.
    [[nodiscard]] int errorBehind(Failure failure) const;

private:
    template <typename Result> Result kept(Result result);

    std::map<Failure, int> errors_;
};

// The system's text for a failure: that of error when error is what the failure was kept
// from, otherwise that of the errno the failure stands for first; a failure no errno
// stands for keeps its own text.
[[nodiscard]] std::string systemText(Failure failure, int error);

} // namespace tondril

/*
 * Each FileSystem operation is overridden here by POSIX calls: operations given a path or name
 * alone resolve it against the process's current folder, while those given a FileHandle act inside
 * that open folder or on that file. identityOf, marksOf, fileClockNow, currentFolder,
 * currentFolderPath, mountTable and answersWithin share their signatures with the tondril::posix
 * probes, so callers reach those probes only through FileSystem, where a test can make them fail.
 * Every result is nodiscard, so a returned Failure cannot be silently dropped.
 */
#pragma once

#include "engine/fs/file_system.hpp"

namespace tondril {

// The file operations on Linux, by POSIX calls relative to the process's current folder.
class PosixFileSystem : public FileSystem {
public:
    [[nodiscard]] Failure setCurrentFolder(const std::string& path) override;
    [[nodiscard]] ListResult listFolder(const std::string& path) override;
    [[nodiscard]] OpenResult openFolder(const std::string& path) override;
    [[nodiscard]] Failure enterFolder(const FileHandle& folder) override;
    [[nodiscard]] ListResult listFolderIn(const FileHandle& folder) override;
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
    // The permissions are a plain unsigned. On a volume whose VolumeFacts.keepsNoModes is set
    // (FAT, exFAT, NTFS, SMB shares, FUSE), every file's mode comes from the mount's options
    // alike.
    [[nodiscard]] Failure setPermissions(const FileHandle& file, unsigned permissions) override;
    [[nodiscard]] Failure setGroup(const FileHandle& file, unsigned group) override;
    [[nodiscard]] Failure renameIn(const FileHandle& folder, const std::string& from,
                                   const std::string& to) override;
    [[nodiscard]] Failure removeIn(const FileHandle& folder, const std::string& name) override;
    [[nodiscard]] OwnFolderResult openOwnFolder(const std::string& path, bool make) override;
    [[nodiscard]] SourceResult openFileIn(const FileHandle& folder,
                                          const std::string& name) override;
    [[nodiscard]] Failure flush(const FileHandle& file) override;
    [[nodiscard]] Failure replaceIn(const FileHandle& folder, const std::string& from,
                                    const std::string& to) override;
    [[nodiscard]] LockResult lockIn(const FileHandle& folder, const std::string& name) override;
    [[nodiscard]] LockResult lockCurrentFolder() override;
    [[nodiscard]] AgeResult modifiedIn(const FileHandle& folder, const std::string& name) override;
    [[nodiscard]] Failure move(const std::string& from, const std::string& to) override;
    // On a volume whose VolumeFacts.foldsCase() holds, two different spellings can name one file.
    // For example, "A" and "a" are one name under CaseFolding::ascii on FAT.
    [[nodiscard]] bool namesOneFile(const std::string& from, const std::string& to) override;
    [[nodiscard]] std::optional<FileIdentity> identityOf(const std::string& name) override;
    [[nodiscard]] std::optional<FileMarks> marksOf(const std::string& name) override;
    [[nodiscard]] std::uint64_t fileClockNow() override;
    [[nodiscard]] std::optional<WorkFolder> currentFolder() override;
    [[nodiscard]] std::string currentFolderPath() override;
    [[nodiscard]] NameSnapshot snapshotOfCurrentFolder(std::size_t expected) override;
    [[nodiscard]] MountTable mountTable() override;
    // Unlike posix::volumeFactsOf, this takes no MountTable argument. VolumeFacts are meant to be
    // asked once a run for the run's folder, never once per file.
    [[nodiscard]] VolumeFacts volumeFactsOf(const std::string& folder) override;
    [[nodiscard]] bool answersWithin(const std::string& folder,
                                     std::chrono::milliseconds limit) override;
};

} // namespace tondril

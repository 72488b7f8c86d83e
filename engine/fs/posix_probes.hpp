#pragma once

#include "engine/fs/file_identity.hpp"
#include "engine/fs/mount_table.hpp"
#include "engine/fs/volume_facts.hpp"
#include "engine/fs/work_folder.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What PosixFileSystem asks the system of files, folders and volumes beside its file
// operations; everything else asks through FileSystem, so that a test can make it fail.
namespace tondril::posix {

[[nodiscard]] std::optional<FileIdentity> identityOf(const std::string& name);
[[nodiscard]] std::optional<FileMarks> marksOf(const std::string& name);
[[nodiscard]] std::uint64_t fileClockNow();
[[nodiscard]] std::optional<WorkFolder> currentFolder();
[[nodiscard]] std::string currentFolderPath();

// This process's mount table, read whole; reading it reaches no volume.
[[nodiscard]] MountTable mountTable();

// The facts of the volume that holds folder: the kind of file system first (FAT, exFAT,
// NTFS), a folder that folds case (ext4's casefold); for FUSE volumes the type of their
// mount in mounts (fusefat) and a look at whether a name of the folder is found in the
// other case.
// A folder that cannot be asked gives the defaults of a Linux volume. What stays unknown:
// a FUSE volume's limit is taken in bytes (ntfs-3g counts UTF-16 units), and folding
// covers A-Z alone (NTFS and ext4's casefold fold other letters too).
[[nodiscard]] VolumeFacts volumeFactsOf(const std::string& folder, const MountTable& mounts);

// What the kind of an open folder's volume alone tells: whether it keeps no modes.
[[nodiscard]] bool keepsNoModes(int folder);
[[nodiscard]] bool answersWithin(const std::string& folder, std::chrono::milliseconds limit);

} // namespace tondril::posix

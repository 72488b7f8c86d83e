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
// mount in mounts (fusefat), the format libblkid reads on the device they are mounted
// from (exfat-fuse, ntfs-3g), and looks at whether a name of the folder is found in the
// other case and whether a long name is refused for its bytes. A folder that cannot be
// asked gives the defaults of a Linux volume. What stays unknown: the up-case table a
// volume carries, taken for the one its formatting tool writes (a volume formatted
// elsewhere may fold later letters too), and how ext4's casefold folds beyond Unicode's
// simple case folding (it folds fully, and normalizes).
[[nodiscard]] VolumeFacts volumeFactsOf(const std::string& folder, const MountTable& mounts);

// What the kind of an open folder's volume alone tells: whether it keeps no modes.
[[nodiscard]] bool keepsNoModes(int folder);
[[nodiscard]] bool answersWithin(const std::string& folder, std::chrono::milliseconds limit);

} // namespace tondril::posix

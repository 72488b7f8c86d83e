#include "engine/fs/volume_facts.hpp"

#include "engine/fs/posix_probes.hpp"

#include <algorithm>
#include <array>
#include <blkid.h>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tondril {
namespace {

// The f_type numbers of statfs for the volumes whose rules differ from a Linux volume's.
constexpr long ntfs3Magic = 0x7366746e; // the kernel's ntfs3, which has no name for it
constexpr long ntfsMagic = 0x5346544e;  // the old kernel driver

// The steps of the times each kind keeps, in nanoseconds.
constexpr std::uint64_t fatTimeStep = 2'000'000'000;
constexpr std::uint64_t exfatTimeStep = 10'000'000;
constexpr std::uint64_t ntfsTimeStep = 100;

// What the kind of file system alone tells, whichever volume of that kind it is.
VolumeFacts factsOfKind(const struct statfs& volume) {
    VolumeFacts facts;
    facts.nameLimit = volume.f_namelen > 0 ? static_cast<std::size_t>(volume.f_namelen) : 255;
    switch (static_cast<long>(volume.f_type)) {
    case MSDOS_SUPER_MAGIC:
        // 255 bytes of the name without its trailing dots (the kernel's driver counts
        // both bytes and UTF-16 units; the bytes are never fewer).
        facts.nameLimit = 255;
        facts.foldsCase = facts.fatNames = facts.dosDevices = facts.dropsTrailingDots = true;
        facts.keepsNoModes = true;
        facts.stableInodes = false; // FAT has no inode numbers: they are made at each mount
        facts.timeGranularity = fatTimeStep;
        break;
    case EXFAT_SUPER_MAGIC:
        facts.nameLimit = 255;
        facts.limitInUtf16 = facts.foldsCase = facts.fatNames = facts.dropsTrailingDots = true;
        facts.keepsNoModes = true;
        facts.stableInodes = false;
        facts.timeGranularity = exfatTimeStep;
        break;
    case ntfsMagic:
    case ntfs3Magic:
        facts.nameLimit = 255;
        facts.limitInUtf16 = true;
        facts.keepsNoModes = true;
        facts.timeGranularity = ntfsTimeStep;
        break;
    case FUSE_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
        facts.keepsNoModes = true;
        break;
    default:
        break;
    }
    return facts;
}

bool hasAsciiLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string flippedCase(std::string_view name) {
    std::string flipped(name);
    for (char& c : flipped) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return flipped;
}

// A FUSE volume does not say what it is: the folder's first name with a letter is looked
// up in the other case. It folds case when the folder has no entry of that spelling and
// the look-up still finds one of the same type (some FUSE volumes number every look-up
// anew, so the numbers cannot tell).
bool foldsCaseByLook(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        return false;
    }
    // The names before the sample have no letter, so none of them is its other spelling.
    std::string sample;
    std::string flipped;
    bool spelt = false;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (sample.empty() && name != "." && name != ".." && hasAsciiLetter(name)) {
            sample = name;
            flipped = flippedCase(name);
        } else if (!sample.empty() && name == flipped) {
            spelt = true;
        }
    }
    if (sample.empty() || spelt) {
        return false;
    }
    struct stat original {};
    struct stat other {};
    const int fd = ::dirfd(listing.get());
    return ::fstatat(fd, sample.c_str(), &original, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(fd, flipped.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
           (original.st_mode & S_IFMT) == (other.st_mode & S_IFMT);
}

bool folderFoldsCase(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    const bool folds = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
    ::close(fd);
    return folds;
}

std::size_t utf16Units(std::string_view name) {
    std::size_t units = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xc0) != 0x80) {
            units += byte >= 0xf0 ? 2 : 1; // a character outside the basic plane takes two
        }
    }
    return units;
}

// The part before the first dot, as DOS device names are matched.
bool isDosDevice(std::string_view name) {
    const std::string base = asciiLower(name.substr(0, name.find('.')));
    constexpr std::array<std::string_view, 4> devices{"aux", "con", "nul", "prn"};
    if (std::find(devices.begin(), devices.end(), base) != devices.end()) {
        return true;
    }
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string_view withoutTrailingDots(std::string_view name) {
    while (!name.empty() && name.back() == '.') {
        name.remove_suffix(1);
    }
    return name;
}

// What libblkid reads of the file system on a device or in an image: its kind ("vfat",
// "exfat", "ntfs") and its UUID or serial. Only a block device or a regular file is
// read, never a FIFO; where the device may not be opened (not root), the system's cache
// of device tags answers.
struct Superblock {
    std::string type;
    std::string uuid;
};

Superblock superblockOf(const std::string& source) {
    struct stat status {};
    if (!source.starts_with('/') || ::stat(source.c_str(), &status) != 0 ||
        !(S_ISBLK(status.st_mode) || S_ISREG(status.st_mode))) {
        return {};
    }
    Superblock found;
    if (blkid_probe probe = blkid_new_probe_from_filename(source.c_str())) {
        blkid_probe_enable_superblocks(probe, 1);
        blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_TYPE | BLKID_SUBLKS_UUID);
        const char* value = nullptr;
        if (blkid_do_safeprobe(probe) == 0) {
            if (blkid_probe_lookup_value(probe, "TYPE", &value, nullptr) == 0) {
                found.type = value;
            }
            if (blkid_probe_lookup_value(probe, "UUID", &value, nullptr) == 0) {
                found.uuid = value;
            }
        }
        blkid_free_probe(probe);
        return found;
    }
    const auto tag = [&](const char* name) {
        const std::unique_ptr<char, decltype(&std::free)> value(
            blkid_get_tag_value(nullptr, name, source.c_str()), std::free);
        return value ? std::string(value.get()) : std::string();
    };
    return {tag("TYPE"), tag("UUID")};
}

// f_fsid where the kind of file system makes it of the volume's UUID (ext2-4, btrfs);
// elsewhere it is the device's number, or nothing (FUSE), and cannot name the volume.
std::string stableFsid(const struct statfs& volume) {
    if (volume.f_type != EXT4_SUPER_MAGIC && volume.f_type != BTRFS_SUPER_MAGIC) {
        return {};
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%08x%08x",
                  static_cast<unsigned>(volume.f_fsid.__val[0]),
                  static_cast<unsigned>(volume.f_fsid.__val[1]));
    return text.data();
}

} // namespace

VolumeFacts posix::volumeFactsOf(const std::string& folder, const MountTable& mounts) {
    struct statfs volume {};
    struct stat status {};
    if (::statfs(folder.c_str(), &volume) != 0 || ::stat(folder.c_str(), &status) != 0) {
        return {};
    }
    VolumeFacts facts = factsOfKind(volume);
    const Mount mount = mounts.lastOf(status.st_dev);
    const Superblock superblock = superblockOf(mount.source);
    if (!superblock.uuid.empty()) {
        facts.identity = "uuid:" + superblock.type + ":" + superblock.uuid;
    } else if (const std::string fsid = stableFsid(volume); !fsid.empty()) {
        facts.identity = "fsid:" + fsid;
    }
    switch (static_cast<long>(volume.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case ntfsMagic:
    case ntfs3Magic:
        break;
    case FUSE_SUPER_MAGIC:
        // A FUSE volume does not say what it is: the mount table's type tells fusefat, the
        // superblock of its device a fuseblk volume's kind.
        if (mount.type == "fuse.fusefat" || superblock.type == "vfat") {
            // FAT through FUSE: case folded, FAT's characters refused and anything but
            // ASCII too, a trailing dot or space kept as it is.
            facts.fatNames = facts.asciiOnly = facts.foldsCase = true;
            facts.timeGranularity = fatTimeStep;
        } else if (superblock.type == "exfat") {
            facts.limitInUtf16 = facts.fatNames = facts.foldsCase = true;
            facts.timeGranularity = exfatTimeStep;
        } else {
            facts.limitInUtf16 = superblock.type == "ntfs"; // ntfs-3g counts UTF-16 units
            facts.timeGranularity = facts.limitInUtf16 ? ntfsTimeStep : 1;
            facts.foldsCase = foldsCaseByLook(folder);
        }
        // NTFS numbers files by their records; other FUSE volumes number the files they
        // are asked for anew at each mount.
        facts.stableInodes = superblock.type == "ntfs";
        break;
    default:
        facts.foldsCase = folderFoldsCase(folder);
        break;
    }
    return facts;
}

bool posix::keepsNoModes(int folder) {
    struct statfs volume {};
    return ::fstatfs(folder, &volume) == 0 && factsOfKind(volume).keepsNoModes;
}

bool overNameLimit(const VolumeFacts& volume, std::string_view name) {
    const std::string_view counted = volume.dropsTrailingDots ? withoutTrailingDots(name) : name;
    return (volume.limitInUtf16 ? utf16Units(counted) : counted.size()) > volume.nameLimit;
}

bool refusesName(const VolumeFacts& volume, std::string_view name) {
    if (volume.asciiOnly && std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) > 0x7f;
        })) {
        return true;
    }
    if (volume.fatNames && std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 ||
                   std::string_view("\"*:<>?\\|").find(c) != std::string_view::npos;
        })) {
        return true;
    }
    if (volume.dropsTrailingDots) {
        const std::string_view kept = withoutTrailingDots(name);
        if (kept.empty() || kept.back() == ' ') {
            return true;
        }
    }
    return volume.dosDevices && isDosDevice(name);
}

std::string foldedName(const VolumeFacts& volume, std::string_view name) {
    const std::string_view compared = volume.dropsTrailingDots ? withoutTrailingDots(name) : name;
    return volume.foldsCase ? asciiLower(compared) : std::string(compared);
}

std::string asciiLower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace tondril

#include "engine/fs/volume_facts.hpp"

#include "engine/fs/posix_probes.hpp"

#include <algorithm>
#include <array>
#include <blkid.h>
#include <cctype>
#include <cerrno>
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
#include <vector>

namespace tondril {
namespace {

// The f_type numbers of statfs for the volumes whose rules differ from a Linux volume's.
constexpr long ntfs3Magic = 0x7366746e; // the kernel's ntfs3, which has no name for it
constexpr long ntfsMagic = 0x5346544e;  // the old kernel driver

// The steps of the times each kind keeps, in nanoseconds.
constexpr std::uint64_t fatTimeStep = 2'000'000'000;
constexpr std::uint64_t exfatTimeStep = 10'000'000;
constexpr std::uint64_t ntfsTimeStep = 100;

// The file systems whose names follow rules of their own, whichever driver serves them.
enum class Format : unsigned char { other, fat, exfat, ntfs };

Format formatOfKind(const struct statfs& volume) {
    switch (static_cast<long>(volume.f_type)) {
    case MSDOS_SUPER_MAGIC:
        return Format::fat;
    case EXFAT_SUPER_MAGIC:
        return Format::exfat;
    case ntfsMagic:
    case ntfs3Magic:
        return Format::ntfs;
    default:
        return Format::other;
    }
}

// A FUSE volume's format, from the kind libblkid reads on its device or image.
Format formatOfSuperblock(std::string_view type) {
    if (type == "vfat") {
        return Format::fat;
    }
    if (type == "exfat") {
        return Format::exfat;
    }
    return type == "ntfs" ? Format::ntfs : Format::other;
}

// What a format alone tells, whichever volume of it and whichever driver it is.
VolumeFacts factsOfFormat(Format format, const struct statfs& volume) {
    VolumeFacts facts;
    facts.nameLimit = volume.f_namelen > 0 ? static_cast<std::size_t>(volume.f_namelen) : 255;
    switch (format) {
    case Format::fat:
        // 255 bytes of the name without its trailing dots (the kernel's driver counts
        // both bytes and UTF-16 units; the bytes are never fewer).
        facts.nameLimit = 255;
        facts.folding = CaseFolding::ascii;
        facts.fatNames = facts.dosDevices = facts.dropsTrailingDots = true;
        facts.keepsNoModes = true;
        facts.stableInodes = false; // FAT has no inode numbers: they are made at each mount
        facts.timeGranularity = fatTimeStep;
        break;
    case Format::exfat:
        facts.nameLimit = 255;
        facts.limitInUtf16 = facts.fatNames = facts.dropsTrailingDots = true;
        facts.folding = CaseFolding::exfat;
        facts.bytes = NameBytes::utf8; // names are kept in UTF-16
        facts.keepsNoModes = true;
        facts.stableInodes = false;
        facts.timeGranularity = exfatTimeStep;
        break;
    case Format::ntfs:
        facts.nameLimit = 255;
        facts.limitInUtf16 = true;
        facts.keepsNoModes = true;
        facts.timeGranularity = ntfsTimeStep;
        break;
    case Format::other:
        switch (static_cast<long>(volume.f_type)) {
        case FUSE_SUPER_MAGIC:
        case CIFS_SUPER_MAGIC:
        case SMB2_SUPER_MAGIC:
            facts.keepsNoModes = true;
            break;
        default:
            break;
        }
        break;
    }
    return facts;
}

// A FUSE volume does not say what it is: a few names of the folder with a letter are
// looked up with every letter in the other case. It folds case when one of them is found
// so while the folder has no entry of that spelling, and the look-up finds one of the same
// type (some FUSE volumes number every look-up anew, so the numbers cannot tell). Several
// are asked, since a volume may take some letters' other case for them and not others'
// (a final sigma's).
bool foldsCaseByLook(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        return false;
    }
    struct Sample {
        std::string name;
        std::string flipped;
        bool spelt = false; // the folder has an entry of the other spelling
    };
    constexpr std::size_t samples = 8;
    std::vector<Sample> asked;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        for (Sample& sample : asked) {
            sample.spelt = sample.spelt || name == sample.flipped;
        }
        // The names before a sample with a letter are samples themselves.
        if (std::string flipped = otherCase(name);
            asked.size() < samples && flipped != name && name != "." && name != "..") {
            const bool spelt = std::any_of(asked.begin(), asked.end(), [&](const Sample& other) {
                return other.name == flipped;
            });
            asked.push_back({std::string(name), std::move(flipped), spelt});
        }
    }
    const int fd = ::dirfd(listing.get());
    return std::any_of(asked.begin(), asked.end(), [fd](const Sample& sample) {
        struct stat original {};
        struct stat other {};
        return !sample.spelt &&
               ::fstatat(fd, sample.name.c_str(), &original, AT_SYMLINK_NOFOLLOW) == 0 &&
               ::fstatat(fd, sample.flipped.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
               (original.st_mode & S_IFMT) == (other.st_mode & S_IFMT);
    });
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

// Whether the volume counts its limit in bytes, as lowntfs-3g does, rather than in UTF-16
// units, as ntfs-3g does: only the first refuses the look-up of a name of 256 bytes in 128
// units as too long.
bool limitsBytes(const std::string& folder) {
    std::string name;
    for (int i = 0; i < 128; ++i) {
        name += "\xc3\xa9"; // é
    }
    struct stat status {};
    return ::lstat((folder + '/' + name).c_str(), &status) != 0 && errno == ENAMETOOLONG;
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

// The folder's path as the kernel spells it, from its root; empty where it has none.
std::string absolutePath(const std::string& folder) {
    if (folder.starts_with('/')) {
        return folder;
    }
    const std::string current = posix::currentFolderPath();
    if (!current.starts_with('/')) {
        return {};
    }
    return folder == "." ? current : current + "/" + folder;
}

// What libblkid reads of the file system on a device or in an image: its kind ("vfat",
// "exfat", "ntfs") and its UUID or serial. Only a block device or a regular file is
// read, never a FIFO; where the device may not be opened (not root), the system's cache
// of device tags answers.
struct Superblock {
    std::string type;
    std::string uuid;
};

// What the system's cache of device tags last read of a device, looked up without
// probing it and without writing the cache back: a run reads that cache, it never keeps
// it (as root, libblkid's own lookup rewrites the system's file).
Superblock cachedSuperblockOf(const std::string& device) {
    blkid_cache cache = nullptr;
    if (blkid_get_cache(&cache, nullptr) != 0) {
        return {};
    }
    Superblock found;
    if (blkid_dev entry = blkid_get_dev(cache, device.c_str(), BLKID_DEV_FIND)) {
        blkid_tag_iterate tags = blkid_tag_iterate_begin(entry);
        const char* name = nullptr;
        const char* value = nullptr;
        while (blkid_tag_next(tags, &name, &value) == 0) {
            if (std::string_view(name) == "TYPE") {
                found.type = value;
            } else if (std::string_view(name) == "UUID") {
                found.uuid = value;
            }
        }
        blkid_tag_iterate_end(tags);
    }
    blkid_put_cache(cache);
    return found;
}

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
    return cachedSuperblockOf(source);
}

// f_fsid where the kind of file system makes it of the volume's UUID (ext2-4; btrfs, of
// its subvolume's too);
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
    const std::string path = absolutePath(folder);
    const Mount mount = mounts.holding(status.st_dev, path);
    const Superblock superblock = superblockOf(mount.source);
    VolumeFacts facts;
    if (volume.f_type != FUSE_SUPER_MAGIC) {
        facts = factsOfFormat(formatOfKind(volume), volume);
        if (facts.folding == CaseFolding::none) {
            facts.folding = folderFoldsCase(folder) ? CaseFolding::unicode : CaseFolding::none;
        }
    } else {
        // A FUSE volume does not say what it is: the mount table's type tells fusefat, the
        // superblock of its device the format of another; each driver has its own ways.
        const Format format =
            mount.type == "fuse.fusefat" ? Format::fat : formatOfSuperblock(superblock.type);
        facts = factsOfFormat(format, volume);
        facts.keepsNoModes = true;
        switch (format) {
        case Format::fat:
            // fusefat takes ASCII alone, and keeps a trailing dot or space and the names
            // of DOS devices as they are. It writes a renamed file's entry anew, with the
            // time of the rename as its last write.
            facts.asciiOnly = true;
            facts.dosDevices = facts.dropsTrailingDots = false;
            facts.rewritesWriteTimes = true;
            break;
        case Format::exfat:
            facts.dropsTrailingDots = false; // exfat-fuse keeps them
            break;
        case Format::ntfs:
            // ntfs-3g folds case only as lowntfs-3g with ignore_case, which also counts
            // its limit in bytes; both take lone surrogates. NTFS numbers files by their
            // records, so their numbers last.
            facts.bytes = NameBytes::utf8OrSurrogates;
            facts.limitInUtf16 = !limitsBytes(folder);
            facts.folding = foldsCaseByLook(folder) ? CaseFolding::ntfs : CaseFolding::none;
            break;
        case Format::other:
            facts.folding = foldsCaseByLook(folder) ? CaseFolding::unicode : CaseFolding::none;
            break;
        }
        // Other FUSE volumes number the files they are asked for anew at each mount.
        facts.stableInodes = format == Format::ntfs;
    }
    facts.folderInVolume = pathInVolume(mount, path);
    // f_fsid first where it is the volume's own: every user reads it alike, while what
    // libblkid gives depends on whether the device may be opened or the cache knows it;
    // and on btrfs it tells one subvolume from another.
    if (const std::string fsid = stableFsid(volume); !fsid.empty()) {
        facts.identity = "fsid:" + fsid;
    } else if (!superblock.uuid.empty()) {
        facts.identity = "uuid:" + superblock.type + ":" + superblock.uuid;
    }
    return facts;
}

bool posix::keepsNoModes(int folder) {
    struct statfs volume {};
    return ::fstatfs(folder, &volume) == 0 &&
           factsOfFormat(formatOfKind(volume), volume).keepsNoModes;
}

bool overNameLimit(const VolumeFacts& volume, std::string_view name) {
    const std::string_view counted = volume.dropsTrailingDots ? withoutTrailingDots(name) : name;
    return (volume.limitInUtf16 ? utf16Units(counted) : counted.size()) > volume.nameLimit;
}

bool refusesName(const VolumeFacts& volume, std::string_view name) {
    if (!takesBytes(volume.bytes, name)) {
        return true;
    }
    if (volume.asciiOnly && std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x7f;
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
    return foldedCase(volume.folding, compared);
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

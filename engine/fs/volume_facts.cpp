#include "engine/fs/volume_facts.hpp"

#include "engine/fs/posix_probes.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <memory>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tondril {
namespace {

// The f_type numbers of statfs for the volumes whose rules differ from a Linux volume's.
constexpr long fatMagic = 0x4d44;
constexpr long exfatMagic = 0x2011bab0;
constexpr long ntfsMagic = 0x5346544e;  // the old kernel driver
constexpr long ntfs3Magic = 0x7366746e; // the new one
constexpr long fuseMagic = 0x65735546;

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

// The type the mount table gives the mount of folder's device, as "fuse.fusefat".
std::string fuseType(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return {};
    }
    const std::string device =
        std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev));
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        // ID, parent ID, major:minor, root, mount point, options... " - " type source ...
        std::istringstream fields(line);
        std::string id;
        std::string parent;
        std::string numbers;
        fields >> id >> parent >> numbers;
        const std::size_t dash = line.find(" - ");
        if (numbers == device && dash != std::string::npos) {
            std::istringstream rest(line.substr(dash + 3));
            std::string type;
            rest >> type;
            return type;
        }
    }
    return {};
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

} // namespace

VolumeFacts posix::volumeFactsOf(const std::string& folder) {
    VolumeFacts facts;
    struct statfs volume {};
    if (::statfs(folder.c_str(), &volume) != 0) {
        return facts;
    }
    switch (static_cast<long>(volume.f_type)) {
    case fatMagic:
        // 255 bytes of the name without its trailing dots (the kernel's driver counts
        // both bytes and UTF-16 units; the bytes are never fewer).
        facts = {255, false, true, true, false, true, true};
        break;
    case exfatMagic:
        facts = {255, true, true, true, false, false, true};
        break;
    case ntfsMagic:
    case ntfs3Magic:
        facts = {255, true, false, false, false, false, false};
        break;
    case fuseMagic:
        facts.nameLimit = volume.f_namelen > 0 ? static_cast<std::size_t>(volume.f_namelen) : 255;
        if (fuseType(folder) == "fuse.fusefat") {
            // FAT through FUSE: case folded, FAT's characters refused and anything but
            // ASCII too, a trailing dot or space kept as it is.
            facts.fatNames = facts.asciiOnly = facts.foldsCase = true;
        } else {
            facts.foldsCase = foldsCaseByLook(folder);
        }
        break;
    default:
        facts.nameLimit = volume.f_namelen > 0 ? static_cast<std::size_t>(volume.f_namelen) : 255;
        facts.foldsCase = folderFoldsCase(folder);
        break;
    }
    return facts;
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

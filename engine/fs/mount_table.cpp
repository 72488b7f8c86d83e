/*
 * Reads this process's mount table from /proc/self/mountinfo and has libmount parse it into Mount
 * records kept in the table's order. holding chooses, among the mounts of one device, the one
 * whose mount point lies above a path. pathInVolume then turns the kernel's path into one measured
 * from the volume's root, using the mount's root field.
 */
#include "engine/fs/mount_table.hpp"

#include "engine/fs/file_handle.hpp"
#include "engine/fs/posix_probes.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <libmount.h>
#include <memory>
#include <unistd.h>

namespace tondril {
namespace {

std::string textOf(const char* field) {
    return field == nullptr ? std::string() : std::string(field);
}

// Whether a path lies in a folder or is it.
bool isUnder(std::string_view path, std::string_view folder) {
    // The byte after the folder must be "/", so "/mnt/cardx" is not under "/mnt/card"; every path
    // is under "/".
    return folder == "/" || path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

} // namespace

Mount MountTable::lastOf(std::uint64_t device) const {
    const auto last = std::find_if(mounts.rbegin(), mounts.rend(),
                                   [device](const Mount& mount) { return mount.device == device; });
    return last != mounts.rend() ? *last : Mount{};
}

Mount MountTable::holding(std::uint64_t device, std::string_view path) const {
    const Mount* found = nullptr;
    // Walking from the last line with a strict > means that, among equal mount points, the latest
    // mount is kept.
    for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount) {
        if (mount->device == device && !path.empty() && isUnder(path, mount->target) &&
            (found == nullptr || mount->target.size() > found->target.size())) {
            found = &*mount;
        }
    }
    return found != nullptr ? *found : lastOf(device);
}

std::string pathInVolume(const Mount& mount, std::string_view path) {
    if (mount.target.empty() || path.empty() || !isUnder(path, mount.target)) {
        return {};
    }
    // Example: target "/mnt/c", root "/photos" and path "/mnt/c/a" give "/photos/a". The path
    // "/mnt/c" with root "/" leaves nothing and becomes "/".
    std::string inVolume = mount.root == "/" ? std::string() : mount.root;
    inVolume.append(mount.target == "/" ? path : path.substr(mount.target.size()));
    return inVolume.empty() ? "/" : inVolume;
}

MountTable mountsOfTable(std::string_view text) {
    using Table = std::unique_ptr<libmnt_table, decltype(&mnt_unref_table)>;
    using Iterator = std::unique_ptr<libmnt_iter, decltype(&mnt_free_iter)>;
    const Table table(mnt_new_table(), mnt_unref_table);
    const Iterator next(mnt_new_iter(MNT_ITER_FORWARD), mnt_free_iter);
    // libmount reads a stream; the table is handed to it from memory.
    std::string copy(text);
    // copy is declared before the stream, so it outlives the stream that reads its bytes. Empty
    // text gets no stream and yields an empty MountTable.
    const std::unique_ptr<FILE, decltype(&std::fclose)> stream(
        copy.empty() ? nullptr : ::fmemopen(copy.data(), copy.size(), "r"), std::fclose);
    if (!table || !next || !stream ||
        mnt_table_parse_stream(table.get(), stream.get(), "mountinfo") != 0) {
        return {};
    }
    MountTable read;
    libmnt_fs* mount = nullptr;
    while (mnt_table_next_fs(table.get(), next.get(), &mount) == 0) {
        libmnt_fs* over = nullptr;
        // covered is true when libmount finds another mount lying over this one.
        read.mounts.push_back(
            {static_cast<std::uint64_t>(mnt_fs_get_devno(mount)), textOf(mnt_fs_get_source(mount)),
             textOf(mnt_fs_get_target(mount)), textOf(mnt_fs_get_fstype(mount)),
             mnt_fs_is_pseudofs(mount) != 0, mnt_fs_is_netfs(mount) != 0,
             mnt_table_over_fs(table.get(), mount, &over) == 0, textOf(mnt_fs_get_root(mount))});
    }
    return read;
}

MountTable posix::mountTable() {
    const FileHandle table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!table.isOpen()) {
        return {{}, lastFailure()};
    }
    // The kernel makes the table as it is read; its size is not known beforehand.
    std::string text;
    std::array<char, 16384> piece{};
    // Reads to the end of the file, retrying a read that a signal cut short.
    for (;;) {
        const ssize_t count = ::read(table.descriptor(), piece.data(), piece.size());
        if (count > 0) {
            text.append(piece.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            return {{}, lastFailure()};
        }
    }
    return mountsOfTable(text);
}

} // namespace tondril

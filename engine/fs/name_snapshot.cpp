/*
 * Takes one listing of the current folder and turns it into hashed entries sorted by hash, a
 * sorted list of link inode numbers and a table of bucket starts, so that a name is looked up
 * without a system call. ofCurrentFolder fills every field in that order, and look and isLink only
 * read them. look answers free, seen or unknown, and gives unknown whenever the listing is partial
 * or the answer cannot be proven.
 */
#include "engine/fs/name_snapshot.hpp"

#include "engine/fs/file_handle.hpp"
#include "engine/fs/folder_entries.hpp"

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace tondril {

std::uint64_t nameHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

NameSnapshot NameSnapshot::ofCurrentFolder(std::size_t expected) {
    NameSnapshot snapshot;
    snapshot.entries_.reserve(expected + 16); // with ".", ".." and a few more
    const FileHandle folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int folderFd = folder.descriptor();
    struct stat status {};
    // When the folder cannot be opened or stat'ed, complete_ stays false, so look answers unknown
    // for every name.
    if (!folder.isOpen() || ::fstat(folderFd, &status) != 0) {
        return snapshot;
    }
    snapshot.device_ = static_cast<std::uint64_t>(status.st_dev);
    bool checked = false;
    const int error = posix::forEachEntry(folderFd, [&](const dirent64& entry) {
        const std::uint64_t hash = nameHash(entry.d_name);
        const std::uint32_t inode =
            entry.d_ino <= UINT32_MAX ? static_cast<std::uint32_t>(entry.d_ino) : 0;
        snapshot.entries_.push_back(
            {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(hash), inode});
        struct stat linkStatus {};
        // With DT_UNKNOWN only an lstat-like fstatat without following can tell a link from its
        // target.
        if (entry.d_type == DT_LNK ||
            (entry.d_type == DT_UNKNOWN &&
             ::fstatat(folderFd, entry.d_name, &linkStatus, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISLNK(linkStatus.st_mode))) {
            snapshot.links_.push_back(entry.d_ino);
        }
        // One regular file shows whether the listing's numbers are the files' own.
        if (!checked && entry.d_type == DT_REG) {
            checked = true;
            // If no regular file is listed, inodesHold_ stays false and look never answers seen.
            snapshot.inodesHold_ =
                ::fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                status.st_ino == entry.d_ino &&
                static_cast<std::uint64_t>(status.st_dev) == snapshot.device_;
        }
    });
    // A listing cut short by an error leaves entries out, so a missing hash would prove nothing.
    snapshot.complete_ = error == 0;
    std::sort(snapshot.entries_.begin(), snapshot.entries_.end(),
              [](const Entry& a, const Entry& b) { return a.hash() < b.hash(); });
    std::sort(snapshot.links_.begin(), snapshot.links_.end());
    // About one entry a bucket.
    while (snapshot.bucketBits_ < 32 &&
           (std::size_t{1} << snapshot.bucketBits_) < snapshot.entries_.size()) {
        ++snapshot.bucketBits_;
    }
    const std::size_t buckets = std::size_t{1} << snapshot.bucketBits_;
    snapshot.bucketStarts_.reserve(buckets + 1);
    std::size_t entry = 0;
    // Buckets are a hash's top bits, so they rise with the sorted hashes: entries in buckets 0, 0
    // and 2 of 4 give starts 0, 2, 2, 3, then the end 3 at 132.
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        while (entry < snapshot.entries_.size() &&
               snapshot.bucketOf(snapshot.entries_[entry].hash()) < bucket) {
            ++entry;
        }
        snapshot.bucketStarts_.push_back(static_cast<std::uint32_t>(entry));
    }
    snapshot.bucketStarts_.push_back(static_cast<std::uint32_t>(snapshot.entries_.size()));
    return snapshot;
}

NameSnapshot::Sighting NameSnapshot::look(std::string_view name) const {
    if (!complete_) {
        return {};
    }
    const std::uint64_t hash = nameHash(name);
    const std::size_t bucket = bucketOf(hash);
    const auto end = entries_.begin() + bucketStarts_[bucket + 1];
    const auto first = std::lower_bound(
        entries_.begin() + bucketStarts_[bucket], end, hash,
        [](const Entry& entry, std::uint64_t sought) { return entry.hash() < sought; });
    if (first == end || first->hash() != hash) {
        // Same hash function as the listing, so a name with no matching hash was not an entry.
        return {Sighting::free, {}};
    }
    // Two names of one hash, or numbers that are not the files' own: only a look on disk
    // can tell.
    const bool alone = first + 1 == end || (first + 1)->hash() != hash;
    if (!alone || !inodesHold_ || first->inode == 0) {
        return {};
    }
    return {Sighting::seen, {device_, first->inode}};
}

} // namespace tondril

namespace tondril {

bool NameSnapshot::isLink(FileIdentity file) const {
    // links_ was sorted in ofCurrentFolder, which binary_search needs.
    return file.device == device_ && std::binary_search(links_.begin(), links_.end(), file.inode);
}

} // namespace tondril

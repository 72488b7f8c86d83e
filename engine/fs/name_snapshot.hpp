#pragma once

#include "engine/fs/file_identity.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tondril {

// The entries of a folder at one moment, kept as name hashes with inode numbers, twelve
// bytes an entry: it tells for sure that no entry had a name, and which file an entry was,
// so that a run's look-ups cost no system call each.
class NameSnapshot {
public:
    // A snapshot that knows no entry: every name is to be looked up.
    NameSnapshot() = default;

    struct Sighting {
        enum State { free, seen, unknown } state = unknown; // unknown: look on disk
        FileIdentity file;                                  // for seen
    };
    [[nodiscard]] Sighting look(std::string_view name) const;
    // Whether the file seen is a symbolic link; a link that is named by no entry is none.
    [[nodiscard]] bool isLink(FileIdentity file) const;

private:
    friend class PosixFileSystem;
    // The current folder's entries; when it cannot be read, every name is to be looked up.
    // expected: about how many entries there are, so that room is made once.
    [[nodiscard]] static NameSnapshot ofCurrentFolder(std::size_t expected);

    // A name's hash in two halves, so that an entry packs into twelve bytes, and its inode
    // number, or 0 for one beyond 32 bits, which only a look on disk tells.
    struct Entry {
        std::uint32_t hashHigh;
        std::uint32_t hashLow;
        std::uint32_t inode;

        [[nodiscard]] std::uint64_t hash() const {
            return (std::uint64_t{hashHigh} << 32) | hashLow;
        }
    };

    // The entries whose hashes begin with the same bits, by those bits: where the look for
    // a hash starts and ends, so that it reads a few entries and not a whole binary search.
    [[nodiscard]] std::size_t bucketOf(std::uint64_t hash) const {
        return bucketBits_ == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - bucketBits_));
    }

    std::vector<Entry> entries_;              // sorted by hash
    std::vector<std::uint32_t> bucketStarts_; // one more than there are buckets
    int bucketBits_ = 0;
    std::vector<std::uint64_t> links_; // the inode numbers of the links, sorted: few
    std::uint64_t device_ = 0;
    bool complete_ = false;
    // Whether the listing's inode numbers are the files' own, as a look on disk would give
    // them; some file systems number listings apart.
    bool inodesHold_ = false;
};

[[nodiscard]] std::uint64_t nameHash(std::string_view name);

} // namespace tondril

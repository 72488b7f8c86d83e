#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// The names of a folder's entries at one moment, kept as hashes, eight bytes a name: it
// tells for sure that no entry had a name, so that a look-up on disk is needed only for
// names that were there.
class NameSnapshot {
public:
    // All entries of the folder; when it cannot be read, every name may be there.
    [[nodiscard]] static NameSnapshot of(const std::string& folder);

    [[nodiscard]] bool mayHave(std::string_view name) const;

private:
    std::vector<std::uint64_t> hashes_; // sorted
    bool complete_ = false;
};

[[nodiscard]] std::uint64_t nameHash(std::string_view name);

} // namespace tondril

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// File names kept as one block of bytes with the end of each name: a folder of a million
// files costs its names' bytes and four bytes a name, not a heap object each.
class NameList {
public:
    void append(std::string_view name) {
        bytes_.append(name);
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }
    void reserve(std::size_t names, std::size_t bytes) {
        ends_.reserve(names);
        bytes_.reserve(bytes);
    }

    // Keeps the names keep(index, name) is true for, in their order, in the block they are
    // in: a folder's listing is filtered without holding its names twice.
    template <typename Keep> void keepIf(Keep keep) {
        std::size_t kept = 0;
        std::size_t end = 0;
        for (std::size_t index = 0; index < ends_.size(); ++index) {
            const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
            const std::size_t length = ends_[index] - begin;
            if (keep(index, std::string_view(bytes_).substr(begin, length))) {
                if (end != begin) { // forward: the kept bytes never run ahead of the read
                    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(begin), length,
                                bytes_.begin() + static_cast<std::ptrdiff_t>(end));
                }
                end += length;
                ends_[kept++] = static_cast<std::uint32_t>(end);
            }
        }
        bytes_.resize(end);
        ends_.resize(kept);
    }

    [[nodiscard]] std::size_t size() const noexcept { return ends_.size(); }
    [[nodiscard]] bool empty() const noexcept { return ends_.empty(); }
    [[nodiscard]] std::size_t byteCount() const noexcept { return bytes_.size(); }
    [[nodiscard]] std::string_view operator[](std::size_t index) const noexcept {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(bytes_).substr(begin, ends_[index] - begin);
    }

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_; // a folder's names stay far below 4 GiB
};

} // namespace tondril

#pragma once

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

#pragma once

namespace tondril {

// The record of the last file failure: each failure replaces the number before it, and
// reading the record clears it.
class FailureRecord {
public:
    void store(int number) noexcept {
        if (number != 0) {
            number_ = number;
        }
    }

    [[nodiscard]] int take() noexcept {
        const int number = number_;
        number_ = 0;
        return number;
    }

private:
    int number_ = 0;
};

} // namespace tondril

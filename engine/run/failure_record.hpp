#pragma once

#include "engine/fs/failure.hpp"

namespace tondril {

// The record of the last file failure of a backup step: each failure replaces the one
// before it, and reading the record clears it.
class FailureRecord {
public:
    void store(Failure failure) noexcept {
        if (failure != Failure::none) {
            failure_ = failure;
        }
    }

    [[nodiscard]] Failure take() noexcept {
        const Failure failure = failure_;
        failure_ = Failure::none;
        return failure;
    }

private:
    Failure failure_ = Failure::none;
};

} // namespace tondril

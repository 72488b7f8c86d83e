#pragma once

#include "engine/fs/failure.hpp"
#include "engine/journal/state_folder.hpp"

#include <string>
#include <string_view>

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

// The text the error box shows for a failure, its full stop added.
[[nodiscard]] std::string failureText(Failure failure);

// The sentence the user is told when a run's journal fails: after a rename run (rename) or
// an undo (undo).
[[nodiscard]] std::string journalFailureText(const JournalFailure& failure, JournalKind after);
// The same with the state folder and the failure shown as the reader wants them (quoted for
// a shell, in the system's words).
[[nodiscard]] std::string journalFailureText(const JournalFailure& failure, JournalKind after,
                                             std::string_view shownFolder,
                                             std::string_view shownFailure);

} // namespace tondril

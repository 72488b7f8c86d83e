#pragma once

namespace tondril {

// The number of a failed file operation, as Tondril keeps and reports it. These are not
// errno values but Tondril's own fixed report numbers: 5 means "access denied", while
// errno 5 is EIO.
enum class Failure : int {
    none = 0,
    notFound = 2,
    badName = 3,
    tooManyOpen = 4,
    accessDenied = 5,
    readPastEnd = 100,
    diskFull = 101,
    notOpen = 103, // a read, write or close of a file that is not open
    badNumber = 106,
    exists = 183,
};

// Maps an errno value to the failure it is kept as. Every errno without a name of its own
// above is kept as 1000 + errno, so the report ("E/A-Fehler 1005." for EIO) still tells
// which system error it was.
[[nodiscard]] Failure failureFromErrno(int error) noexcept;

// The failure of the call that has just set errno.
[[nodiscard]] Failure lastFailure() noexcept;

[[nodiscard]] constexpr int numberOf(Failure failure) noexcept {
    return static_cast<int>(failure);
}

} // namespace tondril

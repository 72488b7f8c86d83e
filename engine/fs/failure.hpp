#pragma once

namespace tondril {

// A failed file operation: the number Tondril reports it by, and the system's own error
// behind it, so that a front end can tell it in the system's words. The numbers are not
// errno values but Tondril's own fixed report numbers: 5 means "access denied", while
// errno 5 is EIO.
class Failure {
public:
    enum Number : int {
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

    // A failure Tondril finds itself, where the system has no error of its own.
    constexpr Failure(Number number = none) noexcept : number_(number) {}
    // A failure Tondril finds itself that the system would have given as error.
    constexpr Failure(Number number, int error) noexcept : number_(number), error_(error) {}

    // The failure an errno value is kept as. Every errno without a name of its own above
    // is numbered 1000 + errno, so the report ("E/A-Fehler 1005." for EIO) still tells
    // which system error it was.
    [[nodiscard]] static Failure ofError(int error) noexcept;

    [[nodiscard]] constexpr int number() const noexcept { return number_; }
    // The errno behind the failure; 0 where the system has none (a file that is not open).
    [[nodiscard]] constexpr int error() const noexcept { return error_; }

    // Two failures are one when they are reported alike, whichever error was behind them.
    friend constexpr bool operator==(Failure a, Failure b) noexcept {
        return a.number_ == b.number_;
    }

private:
    int number_ = none;
    int error_ = 0;
};

[[nodiscard]] inline Failure failureFromErrno(int error) noexcept {
    return Failure::ofError(error);
}

// The failure of the call that has just set errno.
[[nodiscard]] Failure lastFailure() noexcept;

[[nodiscard]] constexpr int numberOf(Failure failure) noexcept {
    return failure.number();
}

} // namespace tondril

#pragma once

// The error numbers that Tondril keeps and reports. They are not errno values: the
// failure report speaks the numbers of the platform the tool was first written for,
// where for example 5 means "access denied" while errno 5 is EIO.
namespace tondril::fault {

inline constexpr int none = 0;
inline constexpr int notFound = 2;
inline constexpr int badName = 3;
inline constexpr int tooManyOpen = 4;
inline constexpr int accessDenied = 5;
inline constexpr int readPastEnd = 100;
inline constexpr int diskFull = 101;
inline constexpr int notOpen = 103;
inline constexpr int badNumber = 106;
inline constexpr int exists = 183;
// Every errno without a row of its own is kept as otherBase + errno, so the report
// ("E/A-Fehler 1005." for EIO) still tells which system error it was.
inline constexpr int otherBase = 1000;

// Maps an errno value to the number kept in the record of the last file failure.
[[nodiscard]] int fromErrno(int error) noexcept;

} // namespace tondril::fault

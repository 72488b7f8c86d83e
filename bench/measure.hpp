#pragma once

#include <functional>
#include <string>

namespace tondril::bench {

// One side of a comparison: prepare() is not timed, measured() is.
struct Side {
    std::function<void()> prepare;
    std::function<void()> measured;
};

struct Medians {
    double seconds;
    double referenceSeconds;
};

// The medians of repetitions of both sides, taken in turns, so that a drift of the
// machine (writeback, caches) weighs on both alike.
[[nodiscard]] Medians compareMedians(int repetitions, const Side& measured, const Side& reference);

// Peak resident memory of this process so far, in MiB.
[[nodiscard]] double peakMemoryMiB();
// Starts the peak anew from what the process holds now, so that making a fixture does not
// count.
void forgetPeakMemory();

// One line of the report: the figure, its reference, the ratio and the target.
void report(const std::string& what, Medians medians, double target);

} // namespace tondril::bench

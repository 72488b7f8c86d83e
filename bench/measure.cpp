/*
 * Times the two sides of a comparison and reports them. compareMedians runs the measured side and
 * the reference in turns, timing only the measured part of each, and keeps both medians.
 * peakMemoryMiB and forgetPeakMemory read and reset the process's peak resident size through
 * /proc.
 */
#include "bench/measure.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <vector>

namespace tondril::bench {

namespace {

double secondsOf(const Side& side) {
    side.prepare();
    // prepare runs before the clock starts, so setting up never counts.
    const auto start = std::chrono::steady_clock::now();
    side.measured();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: for four values, the third
    // smallest.
    return values[values.size() / 2];
}

} // namespace

Medians compareMedians(int repetitions, const Side& measured, const Side& reference) {
    std::vector<double> seconds;
    std::vector<double> referenceSeconds;
    for (int i = 0; i < repetitions; ++i) {
        seconds.push_back(secondsOf(measured));
        referenceSeconds.push_back(secondsOf(reference));
        // Setting TONDRIL_BENCH_SAMPLES prints every pair of figures to stderr.
        if (std::getenv("TONDRIL_BENCH_SAMPLES") != nullptr) {
            std::fprintf(stderr, "sample %.4f %.4f\n", seconds.back(), referenceSeconds.back());
        }
    }
    return {median(seconds), median(referenceSeconds)};
}

double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // A line "VmHWM:    2048 kB" gives 2048 / 1024 = 2.0 MiB; stod skips the spaces and
            // stops at " kB".
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

void forgetPeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current size
}

void report(const std::string& what, Medians medians, double target) {
    // 1.2 s against 1.0 s gives 1.20, within a target of 1.25.
    const double ratio = medians.seconds / medians.referenceSeconds;
    std::printf("| %-46s | %9.4f s | %9.4f s | %5.2f | %s %.2f |\n", what.c_str(), medians.seconds,
                medians.referenceSeconds, ratio, ratio <= target ? "<=" : "MISSED >", target);
    std::fflush(stdout);
}

} // namespace tondril::bench

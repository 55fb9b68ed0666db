#pragma once
// High-resolution tick clock over the system's monotonic counter.
#include <cstdint>
#include <string>

namespace common {

// A performance counter: its frequency in counts per second and a reader of its current value.
struct PerformanceCounter {
    std::int64_t frequency;
    std::int64_t (*read)();
};

// The system's monotonic clock in counts of 100 ns.
PerformanceCounter SystemPerformanceCounter();

class TSysRunTick {
public:
    explicit TSysRunTick(PerformanceCounter counter = SystemPerformanceCounter());

    // Milliseconds on the counter's own time base (not since creation): counter x 1000 / frequency,
    // rounded to the nearest integer, ties to even.
    std::int64_t GetSysRunTick();

    std::int64_t FCC = 0; // counter frequency, read once at creation
    std::int64_t FT1 = 0; // counter value at creation
    std::int64_t FT2 = 0; // counter value at the last GetSysRunTick

private:
    std::int64_t (*read_)();
};

// The program's one clock, created on first use.
TSysRunTick& GSysRunTick();

// A timing record (the launcher keeps one and never fills it).
struct TCounter {
    std::int64_t iFrequency = 0;
    std::int64_t Counter1 = 0;
    std::int64_t Counter2 = 0;
    double eUseTime = 0;
    std::string sTitle;
};

} // namespace common

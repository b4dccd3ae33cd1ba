#pragma once
// What the stream benchmarks share: the process's CPU clock, and how long a
// stream run lasts (CORVANE_BENCH_SECONDS shortens the default 20 seconds).
#include <cstdlib>
#include <ctime>

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline int StreamSeconds()
{
    const char* text = std::getenv("CORVANE_BENCH_SECONDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 20;
}

#pragma once
// The calling thread's CPU time in milliseconds: what a frame costs the main
// thread, whatever else the machine runs.
#include <ctime>

inline double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

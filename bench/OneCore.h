#pragma once
// Pins the whole process to the core it runs on, for figures meant as
// "one core": every thread a library starts shares it.
#include <sched.h>

inline void pinToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpu = sched_getcpu();
    CPU_SET(cpu >= 0 ? cpu : 0, &set);
    sched_setaffinity(0, sizeof set, &set);
}

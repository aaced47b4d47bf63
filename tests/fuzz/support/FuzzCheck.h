#pragma once
// A property a fuzz target expects of every input: when it does not hold,
// the message and the failed condition go to stderr and the process aborts,
// which libFuzzer and the replay both report as a failure of that input.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, message)                                                            \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", message, #condition);            \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

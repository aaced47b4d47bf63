#pragma once
// The fuzz targets one replay program holds, each under its name. The
// build compiles each target's source with its entry points renamed
// (LLVMFuzzerTestOneInput to quavelFuzzTestOneInput_<name>,
// LLVMFuzzerInitialize to quavelFuzzInitialize_<name>), so the targets
// share one program, and writes the program's table of them
// (tests/fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <span>

struct FuzzReplayTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    // Null for a target without one.
    int (*initialize)(int* argc, char*** argv);
};

std::span<const FuzzReplayTarget> fuzzReplayTargets();

#pragma once
// Uniformly distributed random numbers for names and choices (not for
// secrets): the whole 32-bit range, from a generator seeded once per
// thread by the system.
#include <cstdint>

std::uint32_t arc4random();

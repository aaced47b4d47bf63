/*
 * Draws 32-bit numbers from a Mersenne Twister that each thread seeds once, so calls need no lock.
 */
#include "Arc4Random.h"

#include <random>

std::uint32_t arc4random() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

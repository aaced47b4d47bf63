#pragma once
// The set of colour looks, created by name from the class registry:
// "Look01" ... "Look18" (ColorLookFilter), and "Look00", the look that
// changes nothing (a pass-through filter).
#include <string>
#include <vector>

namespace ColorLooks {

inline constexpr int kLookCount = 18;

// "Look01" ... "Look18", in order.
std::vector<std::string> lookNames();

// Registers the looks (and "Look00") with the class registry.
void registerLooks();

}  // namespace ColorLooks

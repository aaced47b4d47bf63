#pragma once
// Geometry written as text the way property lists and settings hold it:
// numbers in braces, separated by commas ("{top, left, bottom, right}",
// "{horizontal, vertical}"). Missing or unreadable (or infinite) numbers read as 0, so a
// malformed text gives zero insets or a zero offset.
#include <string_view>

#include "Geometry.h"
#include "UIBarItem.h"

UIEdgeInsets UIEdgeInsetsFromString(std::string_view text);
UIOffset UIOffsetFromString(std::string_view text);

#pragma once
// Hands a CGPath to Cairo as the current path (appended to what is there),
// optionally leaving out its first elements.
#include <cairo.h>

#include <cstddef>

#include "CGPath.h"

void appendPathToCairo(cairo_t* cr, const CGPath& path, std::size_t skip = 0);

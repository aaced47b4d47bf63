#pragma once
// Makes a UIColor the Cairo source: plain components, or a pattern image
// tiled from the user-space origin at the image's scale.
#include <cairo.h>

#include "UIColor.h"

// `alpha` multiplies the colour's own alpha (patterns draw opaque and need a
// group to fade; see CGContext).
void setCairoSource(cairo_t* cr, const UIColor& color, double alpha = 1.0);

// Whether painting with the colour changes pixels (a pattern, or any alpha).
bool isVisibleColor(const UIColorPtr& color);

#pragma once
// The short form every view uses for the system font. A new font each call:
// fonts are cheap values and nothing is cached.
#include "UIFont.h"

UIFontPtr MakeSystemFont(double size);

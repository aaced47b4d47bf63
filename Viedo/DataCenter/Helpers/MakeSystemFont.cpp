/*
 * Passes the size straight to UIFont's system font.
 */
#include "DataCenter/Helpers/MakeSystemFont.h"

UIFontPtr MakeSystemFont(double size) { return UIFont::systemFontOfSize(size); }

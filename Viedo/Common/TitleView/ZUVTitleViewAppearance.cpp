/*
 * Sets the defaults that are objects or depend on the device: font, both colours and the width
 * limit; the plain numbers and switches have theirs in the class.
 */
#include "Common/TitleView/ZUVTitleViewAppearance.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

bool ZUVTitleViewAppearance::init() {
    if (!NSObject::init()) return false;
    titleFont = MakeSystemFont(17);
    colorNormal = UIColor_Extend::colorWithRGBHex(0x979797);
    colorSelected = UIColor_Extend::colorWithRGBHex(0xE6453C);
    superMaxWidth = UIScreen::mainScreen()->bounds().size.width;
    return true;
}

#pragma once
// A titled row of the issue detail page ("往期揭晓", "本期参与记录"): the
// settings row at 48 points.
#include <memory>

#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"

class ZUVPastCell : public ZUVSettingBaseCell {
public:
    static double heightForCell() { return 48; }
};

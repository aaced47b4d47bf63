#pragma once
// The look of one title row, adjusted by its owner before the titles are
// given: the row applies it when it builds its buttons.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UIColor.h"
#include "UIFont.h"

class ZUVTitleViewAppearance : public NSObject {
public:
    static std::shared_ptr<ZUVTitleViewAppearance> create() { return createObject<ZUVTitleViewAppearance>(); }
    bool init() override;

    // Titles are measured and drawn in this font.
    UIFontPtr titleFont;
    double bottomLineHeight = 2;
    // Scale of the selected title when isNeedScale is on.
    double maxScaleRatio = 1.2;
    UIColorPtr colorNormal;
    // The selected title's colour, and the underline's.
    UIColorPtr colorSelected;
    bool isShowBottomLine = true;
    // A hairline under the whole row.
    bool isShowSeperateLine = false;
    bool isNeedScale = false;
    // Gap between two titles, in points.
    int64_t margin = 20;
    // While the pages are dragged the underline stretches between the two
    // titles instead of sliding.
    bool animation = true;
    // The row is centred within this width (never more than the screen's);
    // the screen's width at creation.
    double superMaxWidth = 0;
};

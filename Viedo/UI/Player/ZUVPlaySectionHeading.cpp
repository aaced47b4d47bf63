/*
 * Makes the two views of a section heading, a coloured mark and a title label, and adds them to
 * the given view. The mark is fully placed here, while the title still needs its constraints from
 * the caller.
 */
#include "UI/Player/ZUVPlaySectionHeading.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace ZUVPlaySectionHeading {

UIViewPtr addMark(const UIViewPtr& content, double markTop) {
    auto mark = UIView::create();
    mark->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    content->addSubview(mark);
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.top.equalTo(content).offset(markTop);
        make.size.equalTo(CGSizeMake(2, 12));
    });
    // Returned so the caller can pin the title to the mark's right edge.
    return mark;
}

std::shared_ptr<UILabel> addTitle(const UIViewPtr& content, const std::string& title) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(12));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    label->setText(title);
    content->addSubview(label);
    return label;
}

}  // namespace ZUVPlaySectionHeading

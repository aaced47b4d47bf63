/*
 * Lays out one category of the strip: a centred name with two marks at its right end, all inside
 * baseView_, so that one transform scales the whole content. The parts are built once, and setItem
 * then only changes text, offset and alpha, which suits a cell that is reused for other items.
 */
#include "UI/Home/Sort/ZUVSortToolBarCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UIColor.h"
#include "UIImage.h"

std::shared_ptr<ZUVSortToolBarCell> ZUVSortToolBarCell::create(CGRect frame) {
    return createObject<ZUVSortToolBarCell>([&](ZUVSortToolBarCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVSortToolBarCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    baseView_ = UIView::create();
    contentView()->addSubview(baseView_);
    auto content = contentView();
    baseView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });

    labelItem_ = UILabel::create();
    labelItem_->setFont(MakeSystemFont(kFontSize));
    labelItem_->setTextAlignment(NSTextAlignmentCenter);
    baseView_->addSubview(labelItem_);
    labelItem_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(baseView_);
        make.centerY.equalTo(baseView_);
        // A long name is held to the cell's width instead of running over its neighbours.
        make.width.lessThanOrEqualTo(baseView_);
    });

    // "hot" lies above "new" where both show.
    imageViewNew_ = makeMark("icon_new");
    imageViewHot_ = makeMark("icon_hot");
    return true;
}

// Needs baseView_ and labelItem_ in place, as the mark is tied to both. It starts invisible, and
// its left edge follows the end of the text.
std::shared_ptr<UIImageView> ZUVSortToolBarCell::makeMark(const char* imageName) {
    auto mark = UIImageView::createWithImage(UIImage::imageNamed(imageName));
    mark->setAlpha(0);
    baseView_->addSubview(mark);
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(kMarkWidth);
        make.height.equalTo(kMarkHeight);
        make.left.equalTo(labelItem_->mas_right());
        make.bottom.equalTo(baseView_).offset(-kMarkBottomInset);
    });
    return mark;
}

void ZUVSortToolBarCell::setItem(const std::shared_ptr<ZUVBarItem>& item) {
    labelItem_->setText(item ? item->name : std::string());
    // Both marks share one place, so two take no more room than one. In a cell 100 wide, a 40 wide
    // name moves 6.8 left and covers 23.2 to 63.2; the mark ends at 76.8, leaving 23.2 on either
    // side.
    bool marked = item && (item->showIconNew || item->showIconHot);
    labelItem_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.centerX.equalTo(baseView_).offset(marked ? -kMarkWidth / 2 : 0); });
    imageViewNew_->setAlpha(item && item->showIconNew ? 1 : 0);
    imageViewHot_->setAlpha(item && item->showIconHot ? 1 : 0);
}

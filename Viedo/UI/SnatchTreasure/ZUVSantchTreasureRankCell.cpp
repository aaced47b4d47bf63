/*
 * Shows a titled row with three equal places and reports taps on the people in them. initWithStyle
 * creates the title and the three slots, layoutSubviews divides the width between them, and
 * setSnatchRankLists fills or hides each slot. The cell type has to be set before the list,
 * because the slots receive it only while the list is applied. A tap travels from a slot's
 * recogniser through the action table to clickCellPersonHead and on to the block.
 */
#include "UI/SnatchTreasure/ZUVSantchTreasureRankCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIGestureRecognizer.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"

bool ZUVSantchTreasureRankCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    titleBar_ = UIView::create();
    contentView()->addSubview(titleBar_);
    topView_ = UIButton::create();
    topView_->titleLabel()->setFont(MakeSystemFont(15));
    topView_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    topView_->setTitleColor(UIColor_Extend::colorWithRGBHex(0x333333), UIControlStateNormal);
    // The button serves only to draw an icon beside a title, so it takes no touches.
    topView_->setUserInteractionEnabled(false);
    // The icon left of the title, 5 points apart.
    topView_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 2.5, 0, -2.5));
    topView_->setImageEdgeInsets(UIEdgeInsetsMake(0, -2.5, 0, 2.5));
    titleBar_->addSubview(topView_);
    // shared_from_this needs a shared_ptr that already owns the cell, so this method cannot run
    // from a constructor.
    auto self = shared_from_this();
    for (int64_t place = 0; place < 3; ++place) {
        auto& slot = slots_[place];
        slot = ZUVDuobaoRankItemView::create();
        // Slots count from 0 and grades from 1, so the first slot gets grade 1.
        slot->setGrade(place + 1);
        slot->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickCellPersonHead:"));
        contentView()->addSubview(slot);
    }
    return true;
}

void ZUVSantchTreasureRankCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    titleBar_->setFrame(CGRectMake(0, 0, size.width, kTitleBarHeight));
    // The opposite edge insets add up to zero and so add no width themselves; the extra 5 makes
    // room for the gap between icon and title.
    const double titleWidth = topView_->sizeThatFits(CGSizeMake(1000, kTitleHeight)).width + 5;
    topView_->setFrame(CGRectMake(10, (kTitleBarHeight - kTitleHeight) / 2, titleWidth, kTitleHeight));
    const double slotWidth = size.width / 3;
    // At the cell height of 148 this leaves 108 below the title bar. With a width of 375 the slots
    // are 125 wide and start at 0, 125 and 250.
    const double slotHeight = std::max(0.0, size.height - kTitleBarHeight);
    for (int place = 0; place < 3; ++place)
        slots_[place]->setFrame(CGRectMake(place * slotWidth, kTitleBarHeight, slotWidth, slotHeight));
}

void ZUVSantchTreasureRankCell::setCellType(int64_t cellType) {
    cellType_ = cellType;
    // A value that is neither type is still stored, but the title and icon stay as they were.
    if (cellType == ZUVSnatchRankTypeRich) {
        topView_->setImage(UIImage::imageNamed("rich_icon"), UIControlStateNormal);
        topView_->setTitle("土豪榜", UIControlStateNormal);
    } else if (cellType == ZUVSnatchRankTypeOffer) {
        topView_->setImage(UIImage::imageNamed("offer_icon"), UIControlStateNormal);
        topView_->setTitle("贡献榜", UIControlStateNormal);
    }
    setNeedsLayout();
}

void ZUVSantchTreasureRankCell::setSnatchRankLists(std::vector<std::shared_ptr<ZUVPrizeWinner>> lists) {
    snatchRankLists_ = std::move(lists);
    for (std::size_t place = 0; place < 3; ++place) {
        auto& slot = slots_[place];
        // Places are matched by index, so a null entry hides its own slot without moving later
        // people up: with A, null, C the first and third slots show.
        const bool held = place < snatchRankLists_.size() && snatchRankLists_[place];
        if (held) slot->setType(cellType_);
        slot->setSnatchTresureUser(held ? snatchRankLists_[place] : nullptr);
        slot->setHidden(!held);
    }
}

void ZUVSantchTreasureRankCell::clickCellPersonHead(const NSObjectPtr& recogniser) {
    auto tap = std::dynamic_pointer_cast<UIGestureRecognizer>(recogniser);
    auto slot = tap ? std::dynamic_pointer_cast<ZUVDuobaoRankItemView>(tap->view()) : nullptr;
    // A hidden or empty slot reports nobody, so the block is not called with a null person.
    if (!slot || slot->isHidden() || !slot->snatchTresureUser()) return;
    if (blockPersonDidClick) blockPersonDidClick(slot->snatchTresureUser());
}

bool ZUVSantchTreasureRankCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must equal the action string given to the tap recognisers, colon included; other
    // names go on to the base cell.
    static const ActionTable<ZUVSantchTreasureRankCell> actions{
        {"clickCellPersonHead:", &ZUVSantchTreasureRankCell::clickCellPersonHead}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

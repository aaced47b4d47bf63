/*
 * Builds and recycles a table row with an icon, a title and a text before an arrow, plus marks
 * that start hidden. A row comes from the table's reuse queue when one is there and is built in
 * full otherwise. Its views are created once, and whoever fills the row changes them through the
 * accessors. A recycled row first drops its marks in prepareForReuse, so they do not show up on
 * another item.
 */
#include "UI/PersonalCenter/Views/ZUVPersonalBasicCell.h"

#include "Common/Badge/UIView+Badge.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "ConstraintMaker.h"
#include "UIImage.h"

namespace {

constexpr double kBasicCellIconSide = 20;
constexpr double kBasicCellLeftInset = 15;
constexpr double kBasicCellArrowSide = 15;
constexpr double kArrowRightInset = 10;
constexpr double kLabelArrowGap = 5;
constexpr double kBasicCellDotSide = 8;
// Measured from the row's left edge and not from the title, so the dot stays in place whatever the
// title's length.
constexpr double kDotLeft = 110;
// Lines up with the title's left edge: inset 15, icon 20 and gap 15 make 50. Change it together
// with those.
constexpr double kBottomLineLeft = 50;
constexpr double kBasicCellHairline = 0.5;
constexpr uint32_t kLineColour = 0xE8E8E8;

UIViewPtr makeBasicCellLine(const UIViewPtr& content) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    line->setHidden(true);
    content->addSubview(line);
    return line;
}

}  // namespace

// Without a table, with an empty queue, or when the queued cell is of another class, a new cell is
// built. It carries the same identifier, so the table can queue it later.
std::shared_ptr<ZUVPersonalBasicCell> ZUVPersonalBasicCell::cellWithTableView(
    const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        if (auto cell = std::dynamic_pointer_cast<ZUVPersonalBasicCell>(
                tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVPersonalBasicCell>(
        [](ZUVPersonalBasicCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

bool ZUVPersonalBasicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    itemIcon_ = UIImageView::create();
    itemIcon_->setContentMode(UIViewContentModeScaleAspectFit);
    content->addSubview(itemIcon_);
    itemIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kBasicCellLeftInset);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kBasicCellIconSide, kBasicCellIconSide));
    });

    itemTitle_ = UILabel::create();
    itemTitle_->setFont(MakeSystemFont(14));
    itemTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    content->addSubview(itemTitle_);
    itemTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(itemIcon_->mas_right()).offset(kBasicCellLeftInset);
        make.centerY.equalTo(content);
    });

    // The arrow comes before the accessory text and the indicator, as the text is constrained to
    // the arrow and the indicator to the text.
    accessoryImageView_ = UIImageView::create();
    accessoryImageView_->setImage(UIImage::imageNamed("home_follow_direction"));
    content->addSubview(accessoryImageView_);
    accessoryImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kArrowRightInset);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kBasicCellArrowSide, kBasicCellArrowSide));
    });

    accessoryLabel_ = UILabel::create();
    accessoryLabel_->setTextAlignment(NSTextAlignmentLeft);
    accessoryLabel_->setFont(MakeSystemFont(12));
    accessoryLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    content->addSubview(accessoryLabel_);
    // Only the right edge is fixed, so the text grows to the left. That edge lies 30 points from
    // the row's right: inset 10, arrow 15 and gap 5.
    accessoryLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(accessoryImageView_->mas_left()).offset(-kLabelArrowGap);
        make.centerY.equalTo(content);
    });

    // Held by a local shared pointer until the content view owns it; the member is weak and would
    // not keep it alive.
    auto indicator = UIImageView::create();
    indicator->setContentMode(UIViewContentModeScaleAspectFill);
    indicator->setHidden(true);
    content->addSubview(indicator);
    indicator->mas_makeConstraints([&](ConstraintMaker& make) {
        // Shares the text's right edge and therefore lies over it: it covers the span from 50 to
        // 30 points before the row's right edge.
        make.right.equalTo(accessoryLabel_->mas_right());
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(20, 15));
    });
    downloadingIndicator_ = indicator;

    topLine_ = makeBasicCellLine(content);
    topLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(content);
        make.height.equalTo(kBasicCellHairline);
    });
    bottomLine_ = makeBasicCellLine(content);
    bottomLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kBottomLineLeft);
        (make.right | make.bottom).equalTo(content);
        make.height.equalTo(kBasicCellHairline);
    });

    auto dot = UIView::create();
    // Half the side, 4 of 8 points, turns the square into a circle.
    dot->layer()->setCornerRadius(kBasicCellDotSide / 2);
    dot->setClipsToBounds(true);
    dot->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    dot->setHidden(true);
    content->addSubview(dot);
    dot->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kDotLeft);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kBasicCellDotSide, kBasicCellDotSide));
    });
    dotView_ = dot;
    return true;
}

// The table runs this on a cell it takes from the queue, before the row is filled again. Icon,
// title text and hairlines are not reset here, so the code filling the row has to set them each
// time.
void ZUVPersonalBasicCell::prepareForReuse() {
    ZUVBaseCell::prepareForReuse();
    // Both marks are weakly held, so each is locked and checked before use; one that has left the
    // content view is skipped.
    if (auto indicator = downloadingIndicator()) indicator->setHidden(true);
    if (auto dot = dotView()) dot->setHidden(true);
    // The messages row's unread dot is a badge on the title.
    UIView_Badge::clearBadge(itemTitle_);
    accessoryLabel_->setText(" ");
}

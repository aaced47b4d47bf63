/*
 * Supplies the title row of a result section, reused or new, and fixes its layout with constraints
 * at creation. Neither the title text nor the button's visibility or action is set here, and a
 * reused row comes back as it was left, so the caller has to set all of them each time.
 */
#include "UI/Search/Rows/ZUVSearchHeaderCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

constexpr double kHeaderRowSideInset = 10;
constexpr double kHeaderRowPartWidth = 150;
constexpr uint32_t kHeaderRowBackgroundColour = 0xF5F5F5;
constexpr uint32_t kHeaderRowBorderColour = 0xE6E6E6;
constexpr uint32_t kHeaderRowTextColour = 0x808080;

}  // namespace

std::shared_ptr<ZUVSearchHeaderCell> ZUVSearchHeaderCell::cellWithTableView(
    const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        // The cast gives null both when the table has no spare row and when the spare one is of
        // another class; either way, as with a null table, a new row is made below.
        if (auto cell =
                std::dynamic_pointer_cast<ZUVSearchHeaderCell>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVSearchHeaderCell>(
        [](ZUVSearchHeaderCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

bool ZUVSearchHeaderCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();

    auto background = UIView::create();
    background->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kHeaderRowBackgroundColour));
    background->layer()->setBorderWidth(0.5);
    background->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kHeaderRowBorderColour));
    // Added first so that it lies beneath the title and the button. A view must also be in the
    // hierarchy before constraints can tie it to content.
    content->addSubview(background);
    background->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content).insets(UIEdgeInsetsZero); });

    labelTitle = UILabel::create();
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(kHeaderRowTextColour));
    labelTitle->setFont(MakeSystemFont(14));
    content->addSubview(labelTitle);
    labelTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kHeaderRowSideInset);
        make.top.equalTo(content);
        make.bottom.equalTo(content);
        // Title and button each take 150 plus an inset of 10, so in a row 320 wide they meet
        // exactly at 160; a narrower row would make them overlap.
        make.width.equalTo(kHeaderRowPartWidth);
    });

    buttonShowAll = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonShowAll->setTitle(std::string(kShowAllTitle), UIControlStateNormal);
    buttonShowAll->titleLabel()->setFont(MakeSystemFont(14));
    buttonShowAll->setTitleColor(UIColor_Extend::colorWithRGBHex(kHeaderRowTextColour), UIControlStateNormal);
    // The text sits at the right end of the button, in line with the inset, while the full 150
    // points accept taps.
    buttonShowAll->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    content->addSubview(buttonShowAll);
    buttonShowAll->mas_makeConstraints([&](ConstraintMaker& make) {
        // Offsets grow to the right, so an inset from the right edge is negative.
        make.right.equalTo(content).offset(-kHeaderRowSideInset);
        make.top.equalTo(content);
        make.bottom.equalTo(content);
        make.width.equalTo(kHeaderRowPartWidth);
    });
    return true;
}

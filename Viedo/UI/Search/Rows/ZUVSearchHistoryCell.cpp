/*
 * Shows one past search term between an icon and a delete button. Icon and button are pinned to
 * the row's edges and the label is stretched between them, so both must exist before the label
 * gets its constraints. setHistoryText shortens and cleans the term for display; what the delete
 * button does is left to the caller.
 */
#include "UI/Search/Rows/ZUVSearchHistoryCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UTF8Cut.h"

namespace {

constexpr double kHistoryRowIconSide = 15;
constexpr double kHistoryRowIconLeft = 10;
constexpr double kHistoryRowTextGap = 10;
constexpr uint32_t kHistoryRowBackgroundColour = 0xF5F5F5;
constexpr uint32_t kHistoryRowTextColour = 0x333333;
// Far more than one row shows; the rest is never laid out.
constexpr std::size_t kHistoryRowMostShownBytes = 600;

}  // namespace

std::shared_ptr<ZUVSearchHistoryCell> ZUVSearchHistoryCell::cellWithTableView(
    const std::shared_ptr<UITableView>& tableView) {
    // A reused row still carries its former text and button targets, so the caller has to refresh
    // both. A null table, no spare row or one of another class leads to a new row.
    if (tableView) {
        if (auto cell =
                std::dynamic_pointer_cast<ZUVSearchHistoryCell>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVSearchHistoryCell>(
        [](ZUVSearchHistoryCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

bool ZUVSearchHistoryCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    auto content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kHistoryRowBackgroundColour));

    imageViewIcon = UIImageView::create();
    imageViewIcon->setImage(UIImage::imageNamed("search_history_icon"));
    content->addSubview(imageViewIcon);
    imageViewIcon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kHistoryRowIconLeft);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kHistoryRowIconSide, kHistoryRowIconSide));
    });

    buttonDelete = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonDelete->setImage(UIImage::imageNamed("search_close"), UIControlStateNormal);
    content->addSubview(buttonDelete);
    // Full height and flush with the right edge, so taps count over the whole end of the row and
    // not just on the image.
    buttonDelete->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(content);
        make.bottom.equalTo(content);
        make.right.equalTo(content);
        make.width.equalTo(kDeleteWidth);
    });

    labelDesc = UILabel::create();
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(kHistoryRowTextColour));
    labelDesc->setFont(MakeSystemFont(14));
    labelDesc->setLineBreakMode(NSLineBreakByTruncatingTail);
    content->addSubview(labelDesc);
    // The label has no width of its own: it starts at 10 + 15 + 10 = 35 and ends at the button, so
    // a long term is cut with an ellipsis instead of running under it.
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(content);
        make.bottom.equalTo(content);
        make.left.equalTo(imageViewIcon->mas_right()).offset(kHistoryRowTextGap);
        make.right.equalTo(buttonDelete->mas_left());
    });
    return true;
}

void ZUVSearchHistoryCell::setHistoryText(const std::string& text) {
    // Works on a copy, so the caller's term stays as it was. Cutting before cleaning keeps the
    // loop to 600 bytes at most, enough for 200 characters of three bytes each.
    std::string line(wholeCharactersWithin(text, kHistoryRowMostShownBytes));
    // Control characters such as newline and tab become spaces, so "a\nb" shows as "a b" on one
    // line. Going byte by byte is fine in UTF-8, where the bytes of longer characters are all 0x80
    // or above; the cast matters because with a signed char those would be negative and count as
    // below 0x20.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    labelDesc->setText(line);
}

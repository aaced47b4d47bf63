/*
 * Builds a table cell holding a two-by-two grid of share toggles split by hairlines, and keeps a
 * list of the share codes that are switched on. One static table drives it: each entry becomes a
 * button whose tag is its share code, so a tap can be turned back into a code without knowing the
 * button's position. The content view holds the buttons and lines while the cell keeps weak
 * references, which layout and lookup lock before use. A tap flips the button, edits the shared
 * list and then hands the list to the delegate.
 */
#include "UI/Publish/ZUVPublishViewControllerCell.h"

#include <algorithm>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Share/ZUVShareView.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UILabel.h"

namespace {

constexpr double kShareRowFirstLineTop = 15;
constexpr double kShareRowSecondLineTop = 64;
constexpr double kShareRowSideInset = 15;
constexpr double kShareRowHairline = 0.5;
constexpr uint32_t kShareRowLineColour = 0xE8E8E8;

}  // namespace

// Entry order is also screen order: layoutSubviews places entries 0 and 1 on the first line, 2 and
// 3 on the second. The static list is built once, so the returned reference stays valid.
const std::vector<ZUVPublishViewControllerCell::Toggle>& ZUVPublishViewControllerCell::toggles() {
    static const std::vector<Toggle> list{
        {ZUVShareTypeMoments, "分享至朋友圈", "friends_gray", "friends"},
        {ZUVShareTypeWeChat, "分享至微信", "weichat_gray", "weichat"},
        {ZUVShareTypeQzone, "分享至QQ空间", "qqZone_gray", "qqZone"},
        {ZUVShareTypeWeibo, "分享至微博", "video_weibo_gray", "video_weibo"},
    };
    return list;
}

bool ZUVPublishViewControllerCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!UITableViewCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    buildUI();
    return true;
}

// The key must match the string given to addTarget in buildUI exactly; names not found here go on
// to the base class.
bool ZUVPublishViewControllerCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPublishViewControllerCell> actions{
        {"handleSelect:", &ZUVPublishViewControllerCell::handleSelect}};
    return actions.find(this, name, handler) || UITableViewCell::lookupAction(name, handler);
}

std::shared_ptr<UIButton> ZUVPublishViewControllerCell::buildBtn(const std::string& image,
                                                                 const std::string& selectedImage,
                                                                 const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(selectedImage), UIControlStateSelected);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(0x808080), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateSelected);
    // The negative right inset lets the title's area reach 11 points further right, which moves
    // the title away from the icon without widening the button.
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, -11));
    return button;
}

void ZUVPublishViewControllerCell::buildUI() {
    setBackgroundColor(UIColor::whiteColor());
    const auto& content = contentView();
    for (const Toggle& toggle : toggles()) {
        auto button = buildBtn(toggle.imageOff, toggle.imageOn, toggle.title);
        button->setTag(toggle.code);
        // shared_from_this needs the cell to be owned by a shared_ptr already, so initWithStyle
        // cannot run on a bare object.
        button->addTarget(shared_from_this(), "handleSelect:", UIControlEventTouchUpInside);
        content->addSubview(button);
        toggles_.push_back(button);
    }
    for (auto* slot : {&verticalLine_, &horizontalLine_}) {
        auto line = UIView::create();
        line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kShareRowLineColour));
        content->addSubview(line);
        *slot = line;
    }
}

void ZUVPublishViewControllerCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double tops[] = {kShareRowFirstLineTop, kShareRowFirstLineTop, kShareRowSecondLineTop, kShareRowSecondLineTop};
    // The bound of 4 matches the size of tops; a fifth toggle would need another top and a higher
    // bound to get a frame.
    for (std::size_t index = 0; index < toggles_.size() && index < 4; ++index) {
        auto button = toggles_[index].lock();
        if (!button) continue;
        // Even indexes go left, odd ones right: in an area 320 wide, the left column starts at 15
        // and the right at 160 + 15 = 175.
        const double left = index % 2 == 0 ? kShareRowSideInset : area.size.width / 2 + kShareRowSideInset;
        button->setFrame(CGRectMake(left, tops[index], kToggleWidth, kToggleHeight));
    }
    if (auto line = verticalLine_.lock()) line->setFrame(CGRectMake(area.size.width / 2, 0, kShareRowHairline, area.size.height));
    if (auto line = horizontalLine_.lock())
        line->setFrame(CGRectMake(0, area.size.height / 2, area.size.width, kShareRowHairline));
}

// Gives null when no live button carries the code.
std::shared_ptr<UIButton> ZUVPublishViewControllerCell::toggleForCode(int64_t code) const {
    for (const auto& weak : toggles_)
        if (auto button = weak.lock(); button && button->tag() == code) return button;
    return nullptr;
}

void ZUVPublishViewControllerCell::handleSelect(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    button->setSelected(!button->isSelected());
    // A list that was already set is edited in place, so whoever else holds it sees the change; a
    // new one is made only when there is none.
    if (!shareList) shareList = std::make_shared<std::vector<int64_t>>();
    const int64_t code = button->tag();
    if (button->isSelected()) {
        shareList->push_back(code);
    } else {
        // Removes every copy of the code and keeps the rest in the order they were tapped.
        shareList->erase(std::remove(shareList->begin(), shareList->end(), code), shareList->end());
    }
    if (auto listener = delegate.lock()) listener->cellDidSelectButton(*shareList);
}

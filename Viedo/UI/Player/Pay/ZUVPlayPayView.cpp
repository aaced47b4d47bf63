/*
 * Builds the price overlay and moves it between its two pages. initWithFrame puts the amount and
 * its icon at the centre, then buildTips and buildRows tie a strip of two texts above them and two
 * button rows below. Both pages exist from the start, one screen width apart, so a page change
 * needs only new left offsets from placePages and a layout pass, which showConfirmView runs.
 * configShowMoneyCount writes one price into the texts of both pages. The buttons get no action
 * here.
 */
#include "UI/Player/Pay/ZUVPlayPayView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

#include <utility>

namespace {
constexpr double kPayViewIconSide = 20;
constexpr double kPayViewIconGap = 8;
// Half of icon and gap: the price text sits this far right of the centre so
// that icon, gap and text stand centred as a group.
constexpr double kPayViewMoneyShift = 14;
// Used twice: between the texts and the icon's top, and between the icon's bottom and the button
// rows.
constexpr double kPayViewTipGap = 25;

double payViewScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UILabel> payViewTipLabel(const std::string& text) {
    auto label = UILabel::create();
    label->setText(text);
    label->setFont(MakeSystemFont(16));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}
}  // namespace

std::shared_ptr<ZUVPlayPayView> ZUVPlayPayView::create(CGRect frame) {
    return createObject<ZUVPlayPayView>([&](ZUVPlayPayView& view) { return view.initWithFrame(frame); });
}

// The number is written plainly, with no grouping or range check: 1200 gives "1200Pivra币".
std::string ZUVPlayPayView::moneyText(int64_t price) { return std::to_string(price) + "Pivra币"; }

std::string ZUVPlayPayView::confirmText(int64_t price) {
    return "确定消耗" + std::to_string(price) + "Pivra币观看该视频吗？";
}

std::shared_ptr<UIButton> ZUVPlayPayView::buttonText(const std::string& text, const std::shared_ptr<UIColor>& bgColor) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(text, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->setBackgroundColor(bgColor);
    // Half of kRowHeight (40). The buttons are pinned to the top and bottom of their row, so their
    // ends become half circles.
    button->layer()->setCornerRadius(20);
    button->setClipsToBounds(true);
    return button;
}

bool ZUVPlayPayView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.8));
    setClipsToBounds(true);
    auto self = sharedView();

    // The amount comes first because the icon's constraints refer to it, and the texts and rows
    // then refer to the icon.
    labelMoneyShow_ = UILabel::create();
    labelMoneyShow_->setFont(MakeSystemFont(14));
    labelMoneyShow_->setTextColor(UIColor_Extend::colorWithRGBHex(0xFFAB31));
    labelMoneyShow_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(labelMoneyShow_);
    labelMoneyShow_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY.equalTo(self);
        // With a text 80 wide, the text spans -26 to 54 around the centre and the icon -54 to -34,
        // so the group of 108 is centred.
        make.centerX.equalTo(self).offset(kPayViewMoneyShift);
    });

    imageViewMoneyIcon_ = UIImageView::create();
    imageViewMoneyIcon_->setImage(UIImage::imageNamed("icon_pivrabi"));
    addSubview(imageViewMoneyIcon_);
    imageViewMoneyIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kPayViewIconSide, kPayViewIconSide));
        make.right.equalTo(labelMoneyShow_->mas_left()).offset(-kPayViewIconGap);
        make.centerY.equalTo(labelMoneyShow_);
    });

    double width = payViewScreenWidth();
    buildTips(width);
    buildRows(width);
    // Must follow buildTips, which creates the confirm label this call writes to. Both texts then
    // read as a price of 0 until the owner sets one.
    configShowMoneyCount(0);
    return true;
}

void ZUVPlayPayView::buildTips(double width) {
    auto self = sharedView();
    viewBgTip_ = UIView::create();
    addSubview(viewBgTip_);
    viewBgTip_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self).offset(0);
        // One strip holds both texts, the second starting at `width`, so a single left offset
        // moves the two together.
        make.width.equalTo(2 * width);
        make.bottom.equalTo(imageViewMoneyIcon_->mas_top()).offset(-kPayViewTipGap);
    });

    labelTitleTip_ = payViewTipLabel(kTipText);
    labelTitleTipSure_ = payViewTipLabel("");
    for (const auto& page : {std::pair{labelTitleTip_, 0.0}, std::pair{labelTitleTipSure_, width}}) {
        const auto& label = page.first;
        double left = page.second;
        viewBgTip_->addSubview(label);
        label->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(viewBgTip_).offset(left);
            make.width.equalTo(width);
            make.top.equalTo(viewBgTip_);
            make.bottom.equalTo(viewBgTip_);
        });
    }
}

void ZUVPlayPayView::buildRows(double width) {
    auto self = sharedView();
    auto accent = UIColor_Extend::colorWithRGBHex(0xE6453C);
    // Both rows share one shape and differ only in where they start: 0 is in view, `width` is just
    // past the right edge.
    auto makeRow = [&](double left) {
        auto row = UIView::create();
        addSubview(row);
        row->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(self).offset(left);
            make.width.equalTo(width);
            make.top.equalTo(imageViewMoneyIcon_->mas_bottom()).offset(kPayViewTipGap);
            make.height.equalTo(kRowHeight);
        });
        return row;
    };

    viewGoPlay_ = makeRow(0);
    buttonGoPlay_ = buttonText(kGoPlayTitle, accent);
    viewGoPlay_->addSubview(buttonGoPlay_);
    buttonGoPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(kButtonWidth);
        (make.top | make.bottom | make.centerX).equalTo(viewGoPlay_);
    });

    // Three equal gaps beside and between the two confirm buttons.
    double gap = (width - 2 * kButtonWidth) / 3;
    viewSurePlay_ = makeRow(width);
    buttonSureError_ = buttonText(kCancelTitle, UIColor_Extend::colorWithRGBHex(0x333333));
    buttonSurePlay_ = buttonText(kSureTitle, accent);
    viewSurePlay_->addSubview(buttonSureError_);
    viewSurePlay_->addSubview(buttonSurePlay_);
    buttonSureError_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(kButtonWidth);
        (make.top | make.bottom).equalTo(viewSurePlay_);
        // On a screen 400 wide the gap is (400 - 280) / 3 = 40: this button spans 40 to 180 and
        // the other 220 to 360. Below 280 the gap turns negative.
        make.left.equalTo(viewSurePlay_).offset(gap);
    });
    buttonSurePlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(kButtonWidth);
        (make.top | make.bottom).equalTo(viewSurePlay_);
        make.right.equalTo(viewSurePlay_).offset(-gap);
    });
}

void ZUVPlayPayView::configShowMoneyCount(int64_t price) {
    price_ = price;
    labelMoneyShow_->setText(moneyText(price));
    labelTitleTipSure_->setText(confirmText(price));
}

// Sets offsets only; nothing moves until the next layout pass. On a screen 400 wide the confirm
// page puts the strip and the first row at -400 and the confirm row at 0; the first page puts them
// at 0 and 400. The strip's second text sits 400 inside it, so it lands at 0 together with the
// confirm row.
void ZUVPlayPayView::placePages(bool confirm) {
    auto self = sharedView();
    double width = payViewScreenWidth();
    double firstLeft = confirm ? -width : 0;
    for (const auto& place : {std::pair{viewBgTip_, firstLeft}, std::pair{viewGoPlay_, firstLeft},
                              std::pair{viewSurePlay_, firstLeft + width}}) {
        double left = place.second;
        // Updates the constant of the left constraint made in buildTips or makeRow, so the same
        // item and attribute must be named here; the other constraints stay as they are.
        place.first->mas_updateConstraints([&](ConstraintMaker& make) { make.left.equalTo(self).offset(left); });
    }
}

void ZUVPlayPayView::showConfirmView(bool confirm, bool animated) {
    // The flag changes at once, so isConfirmShown() already gives the new page while the slide is
    // still running.
    confirmShown_ = confirm;
    placePages(confirm);
    if (!animated) {
        layoutIfNeeded();
        return;
    }
    auto self = sharedView();
    // The new offsets are already set, so the layout pass inside the block is what turns them into
    // animated frame changes. The captured pointer keeps the view alive until the block is
    // released.
    UIView::animateWithDuration(kSlideDuration, [self] { self->layoutIfNeeded(); });
}

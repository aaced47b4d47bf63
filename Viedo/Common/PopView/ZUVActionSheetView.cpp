/*
 * Lays out a sheet of buttons from the top down in a panel, then slides that panel up over a shade
 * while the screen behind shrinks. Creation builds the shade, the empty panel and the optional
 * title; each addItem appends at heightBottom_, the running bottom of the content. show turns that
 * total into the panel's height, so items belong before it. A tap on the shade or on an item ends
 * in dismiss, which plays the movement backwards and then removes the sheet.
 */
#include "Common/PopView/ZUVActionSheetView.h"

#include "Common/PopView/UIButtonExSheet.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

constexpr double kSheetTitleHeight = 60;
constexpr double kSheetTopSpaceWithoutTitle = 10;
constexpr double kSheetDefaultSpace = 10;
constexpr double kSheetSeparator = 0.5;
constexpr double kSheetBehindScale = 0.95;

CGSize sheetScreenSize() {
    return UIScreen::mainScreen()->bounds().size;
}

// The view of the window's root controller: the screen behind the sheet.
UIViewPtr sheetScreenBehind(const std::shared_ptr<UIWindow>& window) {
    if (!window) return nullptr;
    auto root = window->rootViewController();
    return root ? root->view() : nullptr;
}

}  // namespace

std::shared_ptr<ZUVActionSheetView> ZUVActionSheetView::create(const std::optional<std::string>& title) {
    return createObject<ZUVActionSheetView>([&](ZUVActionSheetView& sheet) { return sheet.initWithTitle(title); });
}

bool ZUVActionSheetView::initWithTitle(const std::optional<std::string>& title) {
    CGSize screen = sheetScreenSize();
    if (!UIView::initWithFrame(CGRectMake(0, 0, screen.width, screen.height))) return false;

    maskView_ = UIView::create(CGRectMake(0, 0, screen.width, screen.height));
    maskView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    // The view's alpha is what show and dismiss animate; at 1 the shade still lets half of the
    // screen through, by its colour's own alpha.
    maskView_->setAlpha(0);
    addSubview(maskView_);

    // Starts just below the screen with no height, which show fills in once the items are known.
    bottomView_ = UIView::create(CGRectMake(0, screen.height, screen.width, 0));
    bottomView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xEDEDED));
    addSubview(bottomView_);

    if (title) {
        labelTitle_ = UILabel::create(CGRectMake(10, 0, screen.width - 20, kSheetTitleHeight));
        labelTitle_->setText(*title);
        labelTitle_->setFont(MakeSystemFont(17));
        labelTitle_->setTextAlignment(NSTextAlignmentCenter);
        labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
        // Zero means no limit on the number of lines; the label's height stays at 60 all the same.
        labelTitle_->setNumberOfLines(0);
        bottomView_->addSubview(labelTitle_);
        heightBottom_ = kSheetTitleHeight;
    } else {
        // Stands in for the title as the space above the first item.
        heightBottom_ = kSheetTopSpaceWithoutTitle;
    }

    gestureTap_ = UITapGestureRecognizer::create(sharedView(), "dismiss");
    maskView_->addGestureRecognizer(gestureTap_);
    return true;
}

void ZUVActionSheetView::addItem(const std::string& title, const UIColorPtr& color, std::function<void()> event) {
    addItem(title, color, nullptr, false, kSheetDefaultSpace, std::move(event));
}

// heightBottom_ is both the new button's top and, after the call, the place where the next one
// goes. In a sheet with a title the first button starts at 60 and, with the default space and no
// line, the second at 60 + kItemHeight + 10.
void ZUVActionSheetView::addItem(const std::string& title, const UIColorPtr& color, const UIImagePtr& image, bool line,
                                 double space, std::function<void()> event) {
    // The first item takes no space before it, as the title or the top space already sets it off.
    if (hasConfigItem_) heightBottom_ += space;
    hasConfigItem_ = true;
    double width = bottomView_->bounds().size.width;

    auto button = UIButtonExSheet::create(CGRectMake(0, heightBottom_, width, kItemHeight));
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(17));
    button->setTitleColor(color, UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->touchEventEx = std::move(event);
    button->addTarget(sharedView(), "buttonClick:", UIControlEventTouchUpInside);
    if (image) {
        button->setImage(image, UIControlStateNormal);
        // The opposite insets open a gap between picture and title.
        button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 5, 0, 0));
        button->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 5));
    }
    bottomView_->addSubview(button);
    heightBottom_ += kItemHeight;

    if (line) {
        // Added after the button so that it is drawn over the button's last half point. The height
        // then grows by another half point, which the next item's space adds to.
        auto separator = UIView::create(CGRectMake(0, heightBottom_ - kSheetSeparator, width, kSheetSeparator));
        separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xEDEDED));
        bottomView_->addSubview(separator);
        heightBottom_ += kSheetSeparator;
    }
}

void ZUVActionSheetView::show() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    window->addSubview(sharedView());
    // Closes an open keyboard, which would otherwise cover the panel.
    window->endEditing(true);
    CGRect panel = bottomView_->frame();
    // Only the height changes here; the top stays below the screen, so the slide starts from
    // there.
    bottomView_->setFrame(CGRectMake(panel.origin.x, panel.origin.y, panel.size.width, heightBottom_));

    CGSize screen = sheetScreenSize();
    auto behind = sheetScreenBehind(window);
    std::weak_ptr<ZUVActionSheetView> weak = std::static_pointer_cast<ZUVActionSheetView>(sharedView());
    UIView::animateWithDuration(kAnimationDuration, [weak, behind, screen] {
        auto sheet = weak.lock();
        if (!sheet) return;
        if (behind) {
            // Shrinks towards the top centre.
            behind->setTransform(CGAffineTransformMakeScale(kSheetBehindScale, kSheetBehindScale));
            CGSize size = behind->bounds().size;
            double width = size.width * kSheetBehindScale;
            double height = size.height * kSheetBehindScale;
            // Scaling works around the centre and would leave a gap at the top, so the centre
            // moves up to half the scaled height. A 375 x 667 view becomes 356.25 x 633.65 with
            // its centre at (187.5, 316.825), which puts its top edge at 0.
            behind->setCenter(CGPointMake((screen.width - width) / 2 + width / 2, height / 2));
        }
        CGRect frame = sheet->bottomView_->frame();
        // The panel's bottom meets the screen's bottom, whatever height the items gave it.
        sheet->bottomView_->setFrame(
            CGRectMake(frame.origin.x, screen.height - frame.size.height, frame.size.width, frame.size.height));
        sheet->maskView_->setAlpha(1);
    });
}

void ZUVActionSheetView::dismiss() {
    // Once: a tap on the shade and one on an item close it only once.
    if (dismissing_) return;
    dismissing_ = true;
    CGSize screen = sheetScreenSize();
    // Read while the sheet is still in its window. For a sheet that is in none this is null, and
    // the screen behind is left alone.
    auto behind = sheetScreenBehind(window());
    std::weak_ptr<ZUVActionSheetView> weak = std::static_pointer_cast<ZUVActionSheetView>(sharedView());
    UIView::animateWithDuration(
        kAnimationDuration,
        [weak, behind, screen] {
            auto sheet = weak.lock();
            if (!sheet) return;
            if (behind) {
                // The transform is reset before the frame is set, because a view's frame is not
                // meaningful under any other transform.
                behind->setTransform(CGAffineTransformIdentity);
                CGSize size = behind->bounds().size;
                behind->setFrame(CGRectMake(0, 0, size.width, size.height));
            }
            CGRect frame = sheet->bottomView_->frame();
            sheet->bottomView_->setFrame(CGRectMake(frame.origin.x, screen.height, frame.size.width, frame.size.height));
            sheet->maskView_->setAlpha(0);
        },
        [weak](bool) {
            // Removal waits for the end of the animation, or the panel would vanish instead of
            // sliding down.
            if (auto sheet = weak.lock()) sheet->removeFromSuperview();
        });
}

// Affects taps on the shade only; an item still closes the sheet after its block.
void ZUVActionSheetView::setTapDismiss(bool tapDismiss) {
    tapDismiss_ = tapDismiss;
    gestureTap_->setEnabled(tapDismiss);
}

bool ZUVActionSheetView::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names are the ones given to the item buttons and the tap recognizer, so a renamed
    // method needs no change there but a renamed string does.
    static const ActionTable<ZUVActionSheetView> actions{{"buttonClick:", &ZUVActionSheetView::buttonClick},
                                                         {"dismiss", &ZUVActionSheetView::dismiss}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVActionSheetView::buttonClick(const NSObjectPtr& sender) {
    if (dismissing_) return;  // an item's block runs once
    auto button = std::dynamic_pointer_cast<UIButtonExSheet>(sender);
    if (!button) return;
    // Holds the sheet through the block, which may release the owner's last reference, since
    // dismiss still runs on it afterwards.
    auto keep = sharedView();
    if (button->touchEventEx) button->touchEventEx();
    // If the block has already dismissed the sheet, this second call returns at once.
    dismiss();
}

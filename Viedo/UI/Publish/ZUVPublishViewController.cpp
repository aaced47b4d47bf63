/*
 * Runs the publish screen, where a cover, a description, a category and share targets become a
 * draft that is either uploaded or kept. viewDidLoad builds the views before it asks for the
 * categories, since the reply fills the chooser's list. Text changes are cut to the limit as they
 * arrive, and layoutForm places the button, the table and the chooser again on each layout pass.
 * Publishing and saving both need a chosen category and get their draft from buildDraft, stopping
 * when it returns null. Saving and dismissPublicVC both end by posting the closed notification.
 */
#include "UI/Publish/ZUVPublishViewController.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "App/AppDelegate.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DeviceFacts.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSNotificationCenter.h"
#include "NSString+ComposedCharacters.h"
#include "NSString+Trimming.h"
#include "PanelHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Publish/ZUVPublishViewCategoryCell.h"
#include "UI/Publish/ZUVPublishViewSelectCategoryCell.h"
#include "UI/Recording/ZUVSelectVideoCoverViewController.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage+ImageEffects.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"
#include "UTF16.h"

namespace {

constexpr double kFormSmallScreenHeight = 480;
constexpr double kFormCoverHeight = 200;
constexpr double kFormSmallCoverHeight = 150;
constexpr double kFormCoverButtonSide = 100;
constexpr double kFormCaptionHeight = 25;
constexpr double kFormSideInset = 15;
constexpr double kFormCommentHeight = 40;
constexpr CGSize kFormCountSize{30, 15};
constexpr double kFormCountRight = 5;
constexpr double kFormCountBelowComment = 20;
constexpr CGRect kFormPlaceholderFrame{{20, 10}, {250, 15}};
constexpr double kFormTableBelowComment = 25;
constexpr double kFormTableAbovePublish = 5;
constexpr double kFormPublishHeight = 50;
constexpr double kFormCoverBlurRadius = 5;
constexpr double kFormCoverFrameSide = 960;
constexpr double kFormCoverFrameTime = 0.3;
constexpr double kFormHudHideDelay = 1;
constexpr const char* kBusyUploadText = "已有视频正在上传，请稍后再试";

std::string trimmedDescription(const std::string& text) { return NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(text); }

// What is left of a text after a cut, and where the caret belongs in it, in UTF-16 units.
struct CutDescription {
    std::string text;
    std::size_t caret = 0;
};

// The description cut to `limit`: whole characters go from before the caret
// (and, once none is left there, from the end) until what is left fits, so
// a long paste is cut to the limit and an emoji never loses half. The
// trimmed length only shrinks as more characters go, so the count to remove
// is found by halving: a long paste costs a few passes over its text rather
// than one for every character removed.
CutDescription cutDescription(const std::string& text, std::size_t caret, std::size_t limit) {
    const auto characters = NSString_ComposedCharacters::composedCharacterRanges(text);
    // Caret and character ranges count UTF-16 units, not bytes of the string. A caret past the end
    // is pulled back to the end.
    caret = std::min(caret, UTF16::length(text));
    std::size_t before = 0;  // characters wholly before the caret
    for (const NSRange& character : characters) {
        if (character.location >= caret) break;
        // With an emoji at units 3 and 4 and the caret at 4, the caret moves to 5 and the emoji
        // counts as standing before it.
        caret = std::max(caret, NSMaxRange(character));  // a caret inside a character goes after it
        ++before;
    }
    // Gives the text with that many characters taken out, without changing the original, so that
    // the search can try different counts.
    auto withoutLast = [&](std::size_t removed) -> CutDescription {
        if (removed <= before) {
            // For "abcdef" with the caret at 4, removing 2 starts at character 2 and cuts "cd":
            // "abef" is left with the caret at 2. Zero is handled apart because characters[before]
            // does not exist when the caret is at the end.
            const std::size_t from = removed == 0 ? caret : characters[before - removed].location;
            return {UTF16::replacing(text, NSMakeRange(from, caret - from), ""), from};
        }
        // Everything before the caret is gone by now, so the rest comes off the end. In "abcdef"
        // with the caret at 4, removing 5 keeps just "e", and the caret goes behind it at 1.
        const std::size_t end = characters[characters.size() - (removed - before)].location;
        return {UTF16::substring(text, NSMakeRange(caret, end - caret)), end - caret};
    };
    auto fits = [&](std::size_t removed) {
        return UTF16::length(trimmedDescription(withoutLast(removed).text)) <= limit;
    };
    std::size_t low = 0;
    std::size_t high = characters.size();  // all removed: empty, which fits
    // Finds the smallest count that fits. Ten letters with a limit of 7 and the caret at the end:
    // 5 fits, 2 does not, 4 fits, 3 fits, so three letters are removed. `high` is at all times a
    // count that fits, which makes the final result valid.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(middle)) high = middle;
        else low = middle + 1;
    }
    return withoutLast(low);
}

}  // namespace

ZUVPublishViewController::~ZUVPublishViewController() {
    Log::debug("publish--delloc");
    // The observer added in viewDidLoad is taken away here, before the form is gone.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // The chooser lives in the navigation controller's view: it goes with the form.
    for (const auto& view : {categoryPadView_.lock(), maskView_.lock()})
        if (view) view->removeFromSuperview();
}

std::shared_ptr<ZUVPublishViewController> ZUVPublishViewController::self() {
    return std::static_pointer_cast<ZUVPublishViewController>(shared_from_this());
}

// Buttons, the mask's tap and the upload notification name their action as text, and this table
// turns the text into a method. A new action needs its entry here under exactly the same name,
// colon included; names not found go to the base class.
bool ZUVPublishViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPublishViewController> actions{
        {"shareAction:", &ZUVPublishViewController::shareAction},
        {"saveToDrafts", &ZUVPublishViewController::saveToDrafts},
        {"uploadCover:", &ZUVPublishViewController::uploadCover},
        {"dismissPublicVC:", &ZUVPublishViewController::dismissPublicVC},
        {"conformSelectCategory:", &ZUVPublishViewController::conformSelectCategory},
        {"backAction:", &ZUVPublishViewController::backAction},
    };
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}

bool ZUVPublishViewController::isSmallScreen() {
    // A height of exactly 480 still counts as small.
    return UIScreen::mainScreen()->bounds().size.height <= kFormSmallScreenHeight;
}

bool ZUVPublishViewController::presentsOnSystemEight() {
    // True for 8 and for what came before it: "7.1" and "8.0" give true, "8.1" gives false. The
    // closing methods below branch on this.
    return JsonValue::doubleFromText(DeviceFacts::shared()->systemVersion()) <= 8;
}

bool ZUVPublishViewController::prefersStatusBarHidden() const { return !draft_ && isSmallScreen(); }

// Inputs ---------------------------------------------------------------------------------

void ZUVPublishViewController::setVideoCover(const UIImagePtr& cover) {
    smallVideoCover_ = cover;
    videoCover_ = UIImage_ImageEffects::applyBlurWithRadius(cover, kFormCoverBlurRadius, UIColor::clearColor(), 1);
}

// To be called before the view loads: setupUI reads draft_ to choose the back button, the
// navigation bar and the starting text. If the draft has no video address, url_ stays as it was.
void ZUVPublishViewController::setDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    draft_ = draft;
    if (!draft) return;
    setVideoCover(draft->videoCover);
    if (auto video = draft->videoAppUrl()) url_ = *video;
}

// Loading --------------------------------------------------------------------------------

void ZUVPublishViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    // The views come first, because the category reply that initData asks for is shown in the list
    // built here.
    setupUI();
    initData();
    // When the upload task posts this notification, dismissPublicVC closes the form.
    AddNotificationObserver(shared_from_this(), "dismissPublicVC:", ZUVUploadTask::kFinishToBackNotification);
}

void ZUVPublishViewController::setupUI() {
    ZUVVideoBaseViewController::setupUI();
    buildTitleView(kTitle);
    auto navigation = navigationController();
    if (draft_) {
        if (backBtn()) backBtn()->setImage(UIImage::imageNamed("back_center"), UIControlStateNormal);
        if (navigation) {
            navigation->navigationBar()->setBackgroundImage(
                UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0x212121)));
            navigation->setNavigationBarHidden(false, false);
        }
    } else {
        auto keep = buildRightItem(std::string(kSaveDraftTitle), nullptr, "saveToDrafts");
        keep->setBackgroundImage(UIImage_m::imageWithColor(UIColor::clearColor()), UIControlStateNormal);
        saveDraftBtn_ = keep;
        if (isSmallScreen()) UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
    }
    if (!smallVideoCover_) {
        if (auto standard = UIImage::imageNamed("videoCover")) setVideoCover(standard);
    }

    const auto& root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGRect bounds = root->bounds();
    const double width = bounds.size.width;
    const double coverHeight = isSmallScreen() ? kFormSmallCoverHeight : kFormCoverHeight;

    auto cover = UIImageView::create(CGRectMake(0, 0, width, coverHeight));
    cover->setImage(videoCover_);
    cover->setContentMode(UIViewContentModeScaleAspectFill);
    cover->setClipsToBounds(true);
    // Image views ignore touches by default, and that would also shut out the cover button placed
    // inside this one.
    cover->setUserInteractionEnabled(true);
    root->addSubview(cover);
    imageView_ = cover;

    auto coverButton = UIButton::buttonWithType(UIButtonTypeCustom);
    coverButton->setFrame(CGRectMake((width - kFormCoverButtonSide) / 2, (coverHeight - kFormCoverButtonSide) / 2,
                                     kFormCoverButtonSide, kFormCoverButtonSide));
    coverButton->setImage(smallVideoCover_, UIControlStateNormal);
    coverButton->imageView()->setContentMode(UIViewContentModeScaleAspectFill);
    coverButton->imageView()->setClipsToBounds(true);
    coverButton->addTarget(shared_from_this(), "uploadCover:", UIControlEventTouchUpInside);
    cover->addSubview(coverButton);
    smallImage_ = coverButton;

    // The caption lies along the button's lower edge: its top is at 100 - 25 = 75.
    auto caption = UILabel::create(CGRectMake(0, kFormCoverButtonSide - kFormCaptionHeight, kFormCoverButtonSide, kFormCaptionHeight));
    caption->setText(kSetCoverText);
    caption->setFont(UIFont::systemFontOfSize(14));
    caption->setTextColor(UIColor::whiteColor());
    caption->setTextAlignment(NSTextAlignmentCenter);
    caption->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("setCoverShadow")));
    caption->setUserInteractionEnabled(false);
    coverButton->addSubview(caption);

    auto text = UITextView::create(CGRectMake(kFormSideInset, coverHeight, width - 2 * kFormSideInset, kFormCommentHeight));
    text->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    text->setFont(UIFont::systemFontOfSize(14));
    text->traits.returnKeyType = UIReturnKeyDone;
    text->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self()));
    if (draft_) text->setText(JsonValue::stringValue(JsonValue::member(draft_->parameterDic, "desc")));
    root->addSubview(text);
    comment_ = text;
    const double commentBottom = coverHeight + kFormCommentHeight;

    // Under a cover 200 high the description ends at 240, so the label runs from 245 to 260, just
    // above the table's top at 265.
    auto count = UILabel::create(CGRectMake(width - kFormCountRight - kFormCountSize.width,
                                            commentBottom + kFormCountBelowComment - kFormCountSize.height, kFormCountSize.width,
                                            kFormCountSize.height));
    count->setText(std::to_string(kDescriptionLimit));
    count->setTextAlignment(NSTextAlignmentRight);
    count->setFont(UIFont::systemFontOfSize(14));
    count->setTextColor(UIColor_Extend::colorWithRGBHex(0xA4A4A4));
    root->addSubview(count);
    characterCountLabel_ = count;

    // The fixed frame is measured from the cover's lower edge: with a cover 200 high the hint's
    // top is at 210.
    auto hint = UILabel::create(CGRectOffset(kFormPlaceholderFrame, 0, coverHeight));
    hint->setText(kPlaceholderText);
    hint->setFont(UIFont::systemFontOfSize(14));
    hint->setTextColor(UIColor_Extend::colorWithRGBHex(0xA4A4A4));
    // The hint lies over the text view, so it must let touches through for a tap on it to start
    // editing.
    hint->setUserInteractionEnabled(false);
    hint->setHidden(draft_ != nullptr);
    root->addSubview(hint);
    placeholder_ = hint;

    auto publish = UIButton::buttonWithType(UIButtonTypeCustom);
    publish->setTitle(std::string(kPublishAndShareTitle), UIControlStateNormal);
    publish->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    publish->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xDD2E2E));
    publish->layer()->setCornerRadius(5);
    publish->setClipsToBounds(true);
    publish->addTarget(shared_from_this(), "shareAction:", UIControlEventTouchUpInside);
    root->addSubview(publish);
    shareBtn_ = publish;

    // Neither the table nor the publish button has a frame yet; both get theirs from layoutForm.
    auto table = UITableView::create(CGRectZero, UITableViewStylePlain);
    table->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->showsVerticalScrollIndicator = false;
    table->registerClassForCellReuseIdentifier<ZUVPublishViewCategoryCell>(ZUVPublishViewCategoryCell::kReuseIdentifier);
    table->registerClassForCellReuseIdentifier<ZUVPublishViewControllerCell>(
        ZUVPublishViewControllerCell::kReuseIdentifier);
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    root->addSubview(table);
    tableView_ = table;

    // Has to come before layoutForm, whose last step places the panel.
    buildCategoryPanel();
    layoutForm();
}

void ZUVPublishViewController::viewDidLayoutSubviews() {
    ZUVVideoBaseViewController::viewDidLayoutSubviews();
    layoutForm();
}

// The publish button keeps to the bottom edge and the table fills the
// space between the description and it, whatever height the view gets.
void ZUVPublishViewController::layoutForm() {
    const CGRect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double coverHeight = isSmallScreen() ? kFormSmallCoverHeight : kFormCoverHeight;
    // In a view 667 high the button's top is at 667 - 15 - 50 = 602. The table starts at 200 + 40
    // + 25 = 265 and is 602 - 5 - 265 = 332 high. In a very low view that height would fall below
    // zero, so it is held at 0.
    const double publishTop = bounds.size.height - kFormSideInset - kFormPublishHeight;
    if (auto publish = shareBtn())
        publish->setFrame(CGRectMake(kFormSideInset, publishTop, width - 2 * kFormSideInset, kFormPublishHeight));
    const double tableTop = coverHeight + kFormCommentHeight + kFormTableBelowComment;
    if (auto table = tableView())
        table->setFrame(CGRectMake(0, tableTop, width, std::max(0.0, publishTop - kFormTableAbovePublish - tableTop)));
    // The mask belongs to another view when the form sits in a navigation controller, so it
    // follows its own superview's bounds and not the form's.
    if (auto mask = maskView(); mask && mask->superview()) mask->setFrame(mask->superview()->bounds());
    placeCategoryPanel();
}

void ZUVPublishViewController::initData() {
    shareList_->reserve(4);
    categoryList_.reserve(10);
    if (ZUVDataManager::isWeMedia())
        fetchWemediaProgramsInfo();
    else
        fetchCategoryInfo();
    if (!smallVideoCover_) generateVideoCover();
}

void ZUVPublishViewController::generateVideoCover() {
    UIImagePtr frame;
    if (url_) {
        auto asset = AVAsset::assetWithURL(*url_);
        if (auto generator = AVAssetImageGenerator::create(asset)) {
            // Limits the picture's longer side, so a large video does not yield a full-size cover.
            generator->maximumSize = CGSizeMake(kFormCoverFrameSide, kFormCoverFrameSide);
            const CMTime duration = asset->duration();
            // The time is given in the video's own timescale: at 600 units a second, 600 * 0.3 =
            // 180 units, which is 0.3 seconds in.
            const CMTime at = CMTimeMake(static_cast<int64_t>(duration.timescale * kFormCoverFrameTime), duration.timescale);
            std::shared_ptr<NSError> error;
            if (auto image = generator->copyCGImageAtTime(at, nullptr, &error))
                frame = UIImage::imageWithCGImage(image, UIScreen::mainScreen()->scale() > 1 ? 2.0 : 1.0);
            else
                Log::error("Error: {}", error ? error->localizedDescription() : std::string("no picture"));
        }
    }
    // Without a video address, a generator or a readable frame, the cover falls back to bkCover_.
    setVideoCover(frame ? frame : bkCover_);
    showCovers();
}

void ZUVPublishViewController::showCovers() {
    if (auto cover = imageView()) cover->setImage(videoCover_);
    if (auto button = smallImage()) button->setImage(smallVideoCover_, UIControlStateNormal);
}

// The description ------------------------------------------------------------------------

bool ZUVPublishViewController::shouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange,
                                                       const std::string& replacementText) {
    // The return key closes the keyboard instead of adding a line. Only a replacement that is
    // exactly one line break is caught; pasted text with breaks inside goes through.
    if (replacementText != "\n") return true;
    if (textView) textView->resignFirstResponder();
    return false;
}

void ZUVPublishViewController::textViewDidChange(const std::shared_ptr<UITextView>& textView) {
    if (!textView) return;
    // Done before the check for marked text, so the hint also disappears while an input method is
    // still composing.
    if (auto hint = placeholder()) hint->setHidden(!textView->text().empty());
    // Marked text is still being composed, for instance as pinyin, and replacing it now would
    // break off the input. Limit and counter wait for the change that ends the composition.
    if (textView->markedTextRange()) return;
    std::string text = textView->text();
    // Spaces and line breaks at either end do not count towards the limit, and the counter below
    // measures the text in the same way.
    if (UTF16::length(trimmedDescription(text)) > kDescriptionLimit) {
        CutDescription cut = cutDescription(text, textView->selectedRange().location, kDescriptionLimit);
        text = std::move(cut.text);
        textView->setText(text);
        // Replacing the whole text loses the caret's place, so it is put back where the cut was
        // made.
        textView->setSelectedRange(NSMakeRange(cut.caret, 0));
    }
    if (auto count = characterCountLabel()) count->setText(std::to_string(UTF16::length(trimmedDescription(text))));
}

void ZUVPublishViewController::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    view()->endEditing(true);
    ZUVVideoBaseViewController::touchesBegan(touches, event);
}

void ZUVPublishViewController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    // The form is also the delegate of the chooser's list, and dragging that one is left alone.
    if (scrollView && scrollView == tableView()) view()->endEditing(true);
}

// The cover ------------------------------------------------------------------------------

void ZUVPublishViewController::uploadCover() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto chooser = ZUVSelectVideoCoverViewController::create();
    chooser->videoUrl = url_;
    // The cover screen reports its picture through didSelectedImage, which stores it and refreshes
    // both cover views.
    chooser->delegate = std::static_pointer_cast<ZUVSelectVideoCoverViewControllerDelegate>(self());
    navigation->pushViewController(chooser, true);
}

void ZUVPublishViewController::didSelectedImage(ZUVSelectVideoCoverViewController&, const UIImagePtr& image) {
    setVideoCover(image);
    showCovers();
}

// Publishing and keeping -----------------------------------------------------------------

void ZUVPublishViewController::shareAction() {
    auto keepAlive = self();
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto text = comment();
    if (trimmedDescription(text ? text->text() : std::string()).empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kEmptyDescriptionText);
        return;
    }
    if (!selectedCategory_) {
        expandSelectCatogory(true);
        return;
    }
    if (ZUVDataManager::publishVideoUnAllowed()) {
        // The alert's button calls clickedButtonAtIndex, so a user who may not publish has the
        // video saved as a draft instead.
        ZUVAlert::create(std::nullopt, std::string(kUnAllowedMessage),
                         std::static_pointer_cast<ZUVAlertDelegate>(keepAlive), {kConfirmTitle})
            ->show();
        return;
    }
    auto draft = buildDraft();
    if (!draft) return;
    auto button = shareBtn();
    // Disabled before the upload begins, so a second tap cannot send the same draft again. After a
    // successful start it stays disabled.
    if (button) button->setEnabled(false);
    if (!ZUVUploadTask::sharedInstance()->uploadDraft(draft)) {
        // Another upload is still open: nothing started, so the form stays usable.
        if (button) button->setEnabled(true);
        ZUVProgressHUD::showErrorMessageWithStatus(kBusyUploadText);
    }
}

void ZUVPublishViewController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>&, int64_t) { saveToDrafts(); }

void ZUVPublishViewController::saveToDrafts() {
    // Saving needs a category just as publishing does, but neither a login nor a description.
    if (!selectedCategory_) {
        expandSelectCatogory(true);
        return;
    }
    auto draft = buildDraft();
    if (!draft) return;
    ZUVUploadTask::sharedInstance()->saveDraft(draft);
    showHud(kSavedText);
    // A strong pointer on purpose: the form has to live until the delay is over, or the closed
    // notification would not be posted.
    auto form = self();
    DispatchQueue::main()->after(kCloseAfterKeeping, [form] {
        // On systems up to 8 the form does not dismiss itself here and only posts the
        // notification.
        if (!presentsOnSystemEight()) form->dismissViewControllerAnimated(true, nullptr);
        form->postClosed();
    });
}

void ZUVPublishViewController::showHud(const std::string& text) {
    // The message is attached to the window, not to the form's view, so it does not vanish with
    // the form.
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    auto hud = PanelHUD::showHUDAddedTo(window, true);
    hud->setMode(PanelHUDModeText);
    hud->label()->setText(text);
    hud->label()->setFont(UIFont::systemFontOfSize(13));
    hud->setContentColor(UIColor::whiteColor());
    hud->bezelView()->setStyle(PanelHUDBackgroundStyleSolidColor);
    hud->bezelView()->setColor(UIColor::colorWithWhite(0, 0.8));
    hud->backgroundView()->setColor(UIColor::clearColor());
    hud->setMinSize(CGSizeMake(150, 40));
    hud->setMargin(0);
    hud->setOffset(CGPointMake(0, 20));
    // Without this the hidden message view would stay in the window, one more for each save.
    hud->removeFromSuperViewOnHide = true;
    hud->hideAnimatedAfterDelay(true, kFormHudHideDelay);
}

// Closing --------------------------------------------------------------------------------

void ZUVPublishViewController::postClosed() { PostNotification(kClosedNotification); }

void ZUVPublishViewController::dismissPublicVC() {
    // Dismissing may drop the last outside reference to the form, and the lines after it still use
    // the object.
    auto keepAlive = self();
    if (!presentsOnSystemEight()) dismissViewControllerAnimated(true, nullptr);
    postClosed();
    if (auto application = AppDelegate::shared()) application->setTmpNavi(nullptr);
}

void ZUVPublishViewController::backAction() {
    if (draft_) {
        // A form opened from a draft leaves in the way the base class defines.
        ZUVVideoBaseViewController::backAction();
        return;
    }
    if (presentsOnSystemEight()) {
        dismissViewControllerAnimated(true, nullptr);
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    // The form and the screen under it (the trim screen after an import);
    // the stack's root (the container) always stays.
    const auto& stack = navigation->viewControllers();
    const auto at = std::find(stack.begin(), stack.end(), shared_from_this());
    if (at == stack.end()) return;
    const auto index = static_cast<std::size_t>(at - stack.begin());
    // With the form at index 2 this pops to index 0, and at index 3 to index 1, so the form and
    // the screen below it both go. At index 1 the subtraction would wrap around, and only the form
    // is popped.
    if (index >= 2)
        navigation->popToViewController(stack[index - 2], true);
    else
        navigation->popViewControllerAnimated(true);
}

// The overlay's views: making them and laying them out.
#include "UI/Player/ZUVPlayControlView.h"

#include <algorithm>

#include "Common/Helpers/UIButton+ButtonWith.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"

namespace {
// An alpha rather than a colour: it serves the black backing of the centre images and also the
// white track of the progress line.
constexpr double kHalfBlack = 0.5;
constexpr double kEndPanelAlpha = 0.4;
constexpr double kEndButtonTitleGap = 5;
constexpr double kEndButtonFontSize = 14;
constexpr double kTimeFontSize = 11;
constexpr uint32_t kProgressTint = 0xE6453C;
}  // namespace

// The views take this overlay as their target through shared_from_this during initWithFrame, so it
// has to be owned by a shared pointer by then. Make it through here, not on the stack.
std::shared_ptr<ZUVPlayControlView> ZUVPlayControlView::create(CGRect frame) {
    return createObject<ZUVPlayControlView>([&](ZUVPlayControlView& view) { return view.initWithFrame(frame); });
}

// The order of the addSubview calls is the stacking order. The placeholder lies at the bottom, and
// the end panel covers the tap area. The bar, the full-screen button and the progress line come
// above the panel, so they can still be seen and tapped when the video has ended. Frames are left
// to layoutSubviews.
bool ZUVPlayControlView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    imageViewHolder = UIImageView::create();
    imageViewHolder->setBackgroundColor(UIColor::blackColor());
    imageViewHolder->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewHolder->setClipsToBounds(true);
    imageViewHolder->setHidden(true);
    addSubview(imageViewHolder);

    makeCentreViews();

    timeHudView = ZUVPlayTimeHudView::create();
    timeHudView->setAlpha(0);
    addSubview(timeHudView);

    // An empty button above the centre images and the time HUD, so that touches on them land here,
    // where makeGestures attaches the taps and the seek pan.
    buttonHudControl = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(buttonHudControl);

    makeEndPanel();
    makeBottomBar();

    buttonFullScreen = UIButton_ButtonWith::buttonWithNormalImage("play_fullscreen", "play_fullscreen",
                                                                  shared_from_this(), "buttonFullScreenClick");
    addSubview(buttonFullScreen);

    progressView = UIProgressView::create();
    progressView->setProgressTintColor(UIColor::colorWithRGBValue(kProgressTint));
    progressView->setTrackTintColor(UIColor::colorWithRGBValue(0xFFFFFF, kHalfBlack));
    progressView->setProgress(0);
    addSubview(progressView);

    makeGestures();
    // Touches the centre images, the end panel and the bar's button, so it can only run once all
    // of them have been made.
    setTypeHud(ZUVPlayHudTypeIdle);
    // Hidden from the start: nothing to animate away yet.
    applyBottomAlphas(ZUVPlayBottomTypeHidden);
    return true;
}

// Both images share one frame and are rounded into discs in layoutSubviews; the clipping set here
// is what makes the corner radius cut their content.
void ZUVPlayControlView::makeCentreViews() {
    imageViewLoading = ZUVPlayImageLoadingView::create();
    imageViewLoading->setBackgroundColor(UIColor::colorWithRGBValue(0x000000, kHalfBlack));
    imageViewLoading->setClipsToBounds(true);
    addSubview(imageViewLoading);

    imageViewToPlay = UIImageView::create();
    imageViewToPlay->setImage(UIImage::imageNamed("play_hud"));
    imageViewToPlay->setBackgroundColor(UIColor::colorWithRGBValue(0x000000, kHalfBlack));
    imageViewToPlay->setClipsToBounds(true);
    addSubview(imageViewToPlay);
}

// A touch on the panel's free area opens or closes the bar, while the banner and the two buttons
// inside it handle their own. Positions come later, from layoutEndPanel.
void ZUVPlayControlView::makeEndPanel() {
    buttonHudEndControl = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonHudEndControl->setBackgroundColor(UIColor::colorWithRGBValue(0x000000, kEndPanelAlpha));
    buttonHudEndControl->setHidden(true);
    buttonHudEndControl->addTarget(shared_from_this(), "changeBottomViewOpenOrClose", UIControlEventTouchUpInside);
    addSubview(buttonHudEndControl);

    // The banner's picture and caption come with the video's ad; a tap on
    // it opens the ad.
    adThemeView = ZUVAdThemeView::create();
    adThemeView->imageViewContent->setBackgroundColor(UIColor::colorWithRGBValue(0x666666));
    adThemeView->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "gotoAdEvent"));
    buttonHudEndControl->addSubview(adThemeView);

    buttonShare_ = makeEndButton("play_share", kShareTitle, "buttonHudControlClickShare");
    buttonPlayAgain_ = makeEndButton("play_playagain", kReplayTitle, "buttonHudControlClick_RoopPlayBack");
}

// The picture is a square as wide as the button, and the title fills the height left below the
// gap. Were the button 60 by 90, the title would start at 65 and be 25 high. The origin stays at 0
// until layoutEndPanel places the button.
std::shared_ptr<UIButton> ZUVPlayControlView::makeEndButton(const char* image, const char* title,
                                                            const char* action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kEndButtonWidth, kEndButtonHeight));
    auto picture = UIImageView::create(CGRectMake(0, 0, kEndButtonWidth, kEndButtonWidth));
    picture->setImage(UIImage::imageNamed(image));
    // With interaction off here and on the title, a touch anywhere on them goes to the button and
    // triggers its action.
    picture->setUserInteractionEnabled(false);
    button->addSubview(picture);
    double labelTop = kEndButtonWidth + kEndButtonTitleGap;
    auto label = UILabel::create(CGRectMake(0, labelTop, kEndButtonWidth, kEndButtonHeight - labelTop));
    label->setText(title);
    label->setFont(MakeSystemFont(kEndButtonFontSize));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
    buttonHudEndControl->addSubview(button);
    return button;
}

// The bar's own frame is set in layoutSubviews, and its content is tied to it by constraints: play
// button, current time, slider, total time. The full-screen button is not part of the bar, so it
// can stay visible when the bar's content fades out.
void ZUVPlayControlView::makeBottomBar() {
    bottomView = UIView::create();
    bottomView->setBackgroundColor(UIColor::clearColor());
    addSubview(bottomView);
    auto bar = bottomView;

    // Added first so that the shading lies behind the controls.
    bgBottomMaskView = UIImageView::create();
    bgBottomMaskView->setImage(UIImage::imageNamed("play_bgmask"));
    bar->addSubview(bgBottomMaskView);
    bgBottomMaskView->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(bar); });

    buttonBottomControl = UIButton_ButtonWith::buttonWithNormalImage(
        "play_fullscreen_play", "play_fullscreen_pause", shared_from_this(), "buttonHudBottomControlClick");
    bar->addSubview(buttonBottomControl);
    buttonBottomControl->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.bottom).equalTo(bar);
        // The bar is kBottomHeight high as well, which makes the button square.
        make.width.equalTo(kBottomHeight);
    });

    labelCurrent = makeTimeLabel(NSTextAlignmentLeft);
    labelAll = makeTimeLabel(NSTextAlignmentRight);
    auto playButton = buttonBottomControl;
    labelCurrent->mas_makeConstraints(
        [&](ConstraintMaker& make) { make.left.equalTo(playButton->mas_right()); });
    // Keeps a space of kBottomHeight free at the right end, exactly where layoutSubviews puts the
    // full-screen button.
    labelAll->mas_makeConstraints(
        [&](ConstraintMaker& make) { make.right.equalTo(bar->mas_right()).offset(-kBottomHeight); });

    progressSlider = ZUVPlayProgressView::create();
    bar->addSubview(progressSlider);
    auto current = labelCurrent;
    auto all = labelAll;
    // The slider takes what the labels leave over, so a longer time text narrows it instead of
    // running under it. Both labels must already be in the bar when these constraints are made.
    progressSlider->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(bar);
        make.left.equalTo(current->mas_right()).offset(kSliderMargin);
        make.right.equalTo(all->mas_left()).offset(-kSliderMargin);
    });
}

std::shared_ptr<UILabel> ZUVPlayControlView::makeTimeLabel(NSTextAlignment alignment) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(kTimeFontSize));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(alignment);
    label->setText(kInitialTime);
    bottomView->addSubview(label);
    auto bar = bottomView;
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(bar);
        // Priority 300 beats a label's default hugging of 250, so a short text still gets the
        // minimum width, but it gives way to required constraints when space is tight.
        make.width.greaterThanOrEqualTo(kTimeLabelMinimumWidth).priority(300);
    });
    return label;
}

// The action names given here are resolved by lookupAction, and those ending in a colon receive
// the recognizer as sender.
void ZUVPlayControlView::makeGestures() {
    auto self = shared_from_this();
    auto doubleTap = UITapGestureRecognizer::create(self, "panGestureDoubleClickTopBg:");
    doubleTap->numberOfTapsRequired = 2;
    auto singleTap = UITapGestureRecognizer::create(self, "buttonHudControlClick");
    // The single tap waits until a double tap is ruled out; otherwise a double tap would also open
    // or close the bar on its first touch.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    gestureHud_ = UIPanGestureRecognizer::create(self, "gesturePan:");
    // Off until setIsFullScreen turns it on, so drags over an inline video do not seek.
    gestureHud_->setEnabled(false);
    buttonHudControl->addGestureRecognizer(singleTap);
    buttonHudControl->addGestureRecognizer(doubleTap);
    buttonHudControl->addGestureRecognizer(gestureHud_);

    // A recognizer belongs to one view only, so the slider gets its own. It shares the action with
    // the other pan but stays enabled outside full screen too.
    gestureProgress_ = UIPanGestureRecognizer::create(self, "gesturePan:");
    progressSlider->addGestureRecognizer(gestureProgress_);
    bottomView->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapBottom:"));
}

// Puts the line, both sliders and both time labels back to the start together, since they show the
// same progress. The HUD type, the bar's state and the timer stay as they are.
void ZUVPlayControlView::resetValueShow() {
    progressView->setProgress(0);
    progressSlider->sliderCache->setValue(0);
    progressSlider->sliderPlay->setValue(0);
    labelCurrent->setText(kInitialTime);
    labelAll->setText(kInitialTime);
}

// Sets the frames by hand from the current bounds; only the content of the bar relies on
// constraints.
void ZUVPlayControlView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    double width = bounds.size.width;
    double height = bounds.size.height;
    imageViewHolder->setFrame(bounds);
    timeHudView->setFrame(bounds);

    // The shorter edge decides, up to the maximum: on a view of 320 by 180 the side is the ratio
    // times 180, or the maximum if that is smaller.
    double side = std::min({kCentreImageRatio * width, kCentreImageRatio * height, kCentreImageMaximumSide});
    CGRect centre = CGRectMake((width - side) / 2, (height - side) / 2, side, side);
    for (const UIViewPtr& view : {UIViewPtr(imageViewLoading), UIViewPtr(imageViewToPlay)}) {
        view->setFrame(centre);
        // Half the side as radius turns the square into a circle.
        view->layer()->setCornerRadius(side / 2);
    }

    // Ends above the bar so the bar gets its own touches. A view lower than the bar, such as one
    // created with CGRectZero, gets a height of 0 instead of a negative one.
    buttonHudControl->setFrame(CGRectMake(0, 0, width, std::max(0.0, height - kBottomHeight)));
    buttonHudEndControl->setFrame(bounds);
    // Reads the bounds of the end panel, so it must follow the line that sets the panel's frame.
    layoutEndPanel();
    bottomView->setFrame(CGRectMake(0, height - kBottomHeight, width, kBottomHeight));
    buttonFullScreen->setFrame(CGRectMake(width - kBottomHeight, height - kBottomHeight, kBottomHeight, kBottomHeight));
    // Lies along the bottom edge, over the lowest part of the bar.
    progressView->setFrame(CGRectMake(0, height - kProgressLineHeight, width, kProgressLineHeight));
}

// Turns the action names handed to buttons, gestures and the timer into methods. A new action
// needs an entry here with exactly the same spelling, including a final colon; a name not found is
// passed on to UIView.
bool ZUVPlayControlView::lookupAction(const std::string& name, ActionHandler* handler) {
    // Built on first use and shared by all overlays, which works because it holds member pointers
    // and the instance is passed to find.
    static const ActionTable<ZUVPlayControlView> actions{
        {"buttonHudControlClick", &ZUVPlayControlView::buttonHudControlClick},
        {"panGestureDoubleClickTopBg:", &ZUVPlayControlView::panGestureDoubleClickTopBg},
        {"gesturePan:", &ZUVPlayControlView::gesturePan},
        {"tapBottom:", &ZUVPlayControlView::tapBottom},
        {"changeBottomViewOpenOrClose", &ZUVPlayControlView::changeBottomViewOpenOrClose},
        {"buttonHudBottomControlClick", &ZUVPlayControlView::buttonHudBottomControlClick},
        {"buttonFullScreenClick", &ZUVPlayControlView::buttonFullScreenClick},
        {"buttonHudControlClickShare", &ZUVPlayControlView::buttonHudControlClickShare},
        {"buttonHudControlClick_RoopPlayBack", &ZUVPlayControlView::buttonHudControlClick_RoopPlayBack},
        {"gotoAdEvent", &ZUVPlayControlView::gotoAdEvent},
        {"updateViewShow", &ZUVPlayControlView::updateViewShow},
    };
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

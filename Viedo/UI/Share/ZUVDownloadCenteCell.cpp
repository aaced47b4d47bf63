/*
 * Builds a table row once, then redraws it from whichever download task it holds at the time. The
 * view tree owns the views made in initWithStyle and the row keeps weak pointers to them, so
 * methods lock those before use. setVideoEntity starts two observations whose callbacks call
 * updateUI, which posts redraw to the main queue. Edit mode is a sideways shift of one container
 * that carries all the other views. The selection is stored in the task as well as in the button,
 * because rows are reused.
 */
#include "UI/Share/ZUVDownloadCenteCell.h"

#include <algorithm>
#include <cmath>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

// Left edges of the container. The select button sits at x 10 inside it, so at -40 it spans -30 to
// -10, left of the visible area, and at 10 it spans 20 to 40. The cover, at 50 inside, moves from
// 10 to 60.
constexpr double kNormalLeft = -40;
constexpr double kEditLeft = 10;
constexpr double kCoverLeft = 50;
constexpr double kCoverTop = 15;
constexpr double kCoverSide = 60;
constexpr double kSelectSide = 20;
constexpr double kSlideDuration = 0.3;

double screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The parent's subviews keep the label alive, so callers can store the result as a weak pointer.
std::shared_ptr<UILabel> rowLabel(double fontSize, uint32_t colour, const UIViewPtr& parent) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(fontSize));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    label->setBackgroundColor(UIColor::clearColor());
    parent->addSubview(label);
    return label;
}

// The text of a user-info member, "" when missing or not text (a list
// restored from a hand-edited file may hold anything).
std::string userInfoText(const WWWDownloaderPtr& task, const char* key) {
    const Json& value = JsonValue::member(task->userInfo, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

// Turns an action name given to addTarget into a member call. The string here must match the one
// used in initWithStyle exactly; a name not found goes on to the base class.
bool ZUVDownloadCenteCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVDownloadCenteCell> actions{
        {"handleSelectClearButton:", &ZUVDownloadCenteCell::handleSelectClearButton},
    };
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

// The row must already be owned by a shared_ptr, because shared_from_this supplies the button's
// target. Positions inside the container are set here; later only the container moves and the bar
// is resized.
bool ZUVDownloadCenteCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setSeparatorInset(UIEdgeInsetsZero);
    const double width = screenWidth();
    baseWidth = width - 95;

    auto container = UIView::create(containerFrame(false));
    container->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(container);
    container_ = container;

    auto select = UIButton::buttonWithType(UIButtonTypeCustom);
    select->setImage(UIImage::imageNamed("multiSelecteOn"), UIControlStateNormal);
    select->setImage(UIImage::imageNamed("multiSelecteOff"), UIControlStateSelected);
    select->setFrame(CGRectMake(10, (kHeight - kSelectSide) / 2, kSelectSide, kSelectSide));
    select->addTarget(shared_from_this(), "handleSelectClearButton:", UIControlEventTouchUpInside);
    container->addSubview(select);
    selectButton_ = select;

    const CGRect coverFrame = CGRectMake(kCoverLeft, kCoverTop, kCoverSide, kCoverSide);
    auto cover = UIImageView::create(coverFrame);
    cover->setContentMode(UIViewContentModeScaleAspectFill);
    cover->setClipsToBounds(true);
    cover->setImage(UIImage::imageNamed("imageName"));
    container->addSubview(cover);
    videoCover_ = cover;

    auto icon = UIButton::buttonWithType(UIButtonTypeCustom);
    icon->setFrame(coverFrame);
    icon->setImage(UIImage::imageNamed("xing_zhuang__24"), UIControlStateNormal);
    icon->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
    // With touches switched off, a tap on the cover reaches the row and counts as selecting it.
    icon->setUserInteractionEnabled(false);
    container->addSubview(icon);
    playIcon_ = icon;

    // The text column starts at 50 + 60 + 10 = 120. Going down, the description ends at 52, the
    // track takes 53 to 56.5 and the size text starts at 63.5.
    const double textLeft = CGRectGetMaxX(coverFrame) + 10;
    auto des = rowLabel(14, 0x666666, container);
    des->setFrame(CGRectMake(textLeft, 12, width - 100, 40));
    des->setTextAlignment(NSTextAlignmentLeft);
    des->setNumberOfLines(0);
    des->setLineBreakMode(NSLineBreakByWordWrapping);
    des->setText(" ");
    desLabel_ = des;

    const double trackTop = CGRectGetMaxY(des->frame()) + 1;
    auto track = UIView::create(CGRectMake(textLeft, trackTop, width - 100, kProgressHeight));
    track->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    container->addSubview(track);
    progressContainer_ = track;

    // Starts at the track's origin with no width, and is added after the track so that it draws on
    // top. It stays hidden until redraw has a task to show.
    auto bar = UIView::create(CGRectMake(textLeft, trackTop, 0, kProgressHeight));
    bar->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x39C79A));
    bar->setHidden(true);
    container->addSubview(bar);
    progressView_ = bar;

    const double trackBottom = trackTop + kProgressHeight;
    auto size = rowLabel(11, kQueuedColour, container);
    size->setFrame(CGRectMake(textLeft, trackBottom + 7, 90, 10));
    size->setTextAlignment(NSTextAlignmentLeft);
    size->setText("0M/0M");
    sizeLabel_ = size;

    auto state = rowLabel(11, kActiveColour, container);
    state->setFrame(CGRectMake(width - 60, trackBottom + 6, 80, 10));
    state->setTextAlignment(NSTextAlignmentRight);
    state->setText("0K/s");
    stateLabel_ = state;
    return true;
}

ZUVDownloadCenteCell::~ZUVDownloadCenteCell() { removeAllObsevers(); }

CGRect ZUVDownloadCenteCell::containerFrame(bool editing) const {
    return CGRectMake(editing ? kEditLeft : kNormalLeft, 0, screenWidth() - 20, kHeight);
}

// Places the container from editing_ after the base layout, so a layout pass does not undo edit
// mode. The height follows the content view instead of kHeight.
void ZUVDownloadCenteCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    if (auto container = container_.lock()) {
        CGRect frame = containerFrame(editing_);
        frame.size.height = contentView()->bounds().size.height;
        container->setFrame(frame);
    }
}

void ZUVDownloadCenteCell::prepareForReuse() {
    ZUVBaseCell::prepareForReuse();
    // A finished task hides the track, and the queued and downloading cases of redraw do not show
    // it again, so it must be shown before the row gets another task.
    if (auto track = progressContainer_.lock()) track->setHidden(false);
    removeAllObsevers();
}

void ZUVDownloadCenteCell::removeAllObsevers() {
    // Each handle ends its observation exactly once.
    progressObservation_.reset();
    stateObservation_.reset();
}

void ZUVDownloadCenteCell::setVideoEntity(const WWWDownloaderPtr& task) {
    // Ends the old observations before the task changes, so the former task no longer triggers
    // this row. With a null task the row stops here, observes nothing and keeps what it last
    // showed.
    removeAllObsevers();
    videoEntity_ = task;
    if (!task) return;
    // The row holds the observations, so a strong capture in their callback could keep the row
    // alive through its own members. A callback that comes after the row has gone does nothing.
    std::weak_ptr<ZUVDownloadCenteCell> weakSelf = std::static_pointer_cast<ZUVDownloadCenteCell>(shared_from_this());
    auto changed = [weakSelf](const KeyValueChange&) {
        if (auto row = weakSelf.lock()) row->updateUI();
    };
    progressObservation_ = task->observeValueForKeyPath("progress", NSKeyValueObservingOptionNew, changed);
    stateObservation_ = task->observeValueForKeyPath("downloadState", NSKeyValueObservingOptionNew, changed);
    const std::string cover = userInfoText(task, "imgUrl");
    UIImageView_ImageLoading::setImageWithURL(videoCover_.lock(),
                                              cover.empty() ? std::nullopt : NSURL_Encode::URLWithEncodeString(cover),
                                              UIImage::imageNamed("imageName"));
    if (auto select = selectButton_.lock()) select->setSelected(task->clearSelected);
    updateUI();
}

void ZUVDownloadCenteCell::updateUI() {
    // exchange returns the former value, so only the caller that turns false into true posts a
    // block. Three changes before the main queue gets there read false, true, true and cause one
    // redraw.
    if (redrawQueued_.exchange(true)) return;
    auto row = std::static_pointer_cast<ZUVDownloadCenteCell>(shared_from_this());
    DispatchQueue::main()->async([row] {
        // Cleared before drawing, so a change that arrives during redraw queues another one.
        // Cleared afterwards, that change would be lost.
        row->redrawQueued_ = false;
        row->redraw();
    });
}

void ZUVDownloadCenteCell::redraw() {
    // Read when the block runs, so a redraw queued for a former task draws the present one.
    // Without a task nothing is drawn or counted.
    const WWWDownloaderPtr task = videoEntity_;
    if (!task) return;
    ++redrawCount_;
    auto bar = progressView_.lock();
    auto track = progressContainer_.lock();
    auto state = stateLabel_.lock();
    auto icon = playIcon_.lock();
    // Shown on each redraw because full progress hides it below; if progress falls back from 1,
    // the bar returns.
    if (bar) bar->setHidden(false);
    if (auto des = desLabel_.lock()) des->setText(NSString_Extension::decoderEmoji(userInfoText(task, "des")));
    if (auto size = sizeLabel_.lock()) size->setText(task->sizeInfoString);

    // Stays null for a state not listed, and the icon is then left as it was.
    const char* iconName = nullptr;
    switch (task->downloadState()) {
        case WWWDownloadStateQueued:
            iconName = "deng_dai_";
            if (state) {
                state->setText(kQueuedText);
                state->setTextColor(UIColor_Extend::colorWithRGBHex(kQueuedColour));
            }
            break;
        case WWWDownloadStateDownloading:
            iconName = "xia_zai_zhong_";
            if (state) {
                state->setText(task->speedString.empty() ? std::string(kConnectingText) : task->speedString);
                state->setTextColor(UIColor_Extend::colorWithRGBHex(kActiveColour));
            }
            break;
        case WWWDownloadStatePaused:
            iconName = "zan_ting_";
            if (state) {
                state->setText(kPausedText);
                state->setTextColor(UIColor_Extend::colorWithRGBHex(kActiveColour));
            }
            if (track) track->setHidden(false);
            break;
        case WWWDownloadStateFinished:
            iconName = "xing_zhuang__24";
            if (state) state->setText("");
            if (track) track->setHidden(true);
            break;
        default: break;
    }
    if (icon && iconName) icon->setImage(UIImage::imageNamed(iconName), UIControlStateNormal);

    float progress = task->progress();
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would pass it on
    // into the bar's width, and infinity would become a full bar.
    if (!std::isfinite(progress)) {
        // Not a number (a total still unknown): the task holds 0 from now
        // on, which brings one more redraw.
        task->setProgress(0);
        progress = 0;
    }
    // 1.2 becomes exactly 1 and -0.1 becomes 0, so the comparison with 1.0f below can be exact. On
    // a screen 375 wide baseWidth is 280, and progress 0.5 draws a bar of 140.
    const float drawn = std::clamp(progress, 0.0f, 1.0f);
    if (bar) {
        if (track) {
            const CGRect origin = track->frame();
            bar->setFrame(CGRectMake(origin.origin.x, origin.origin.y, baseWidth * drawn, kProgressHeight));
        }
        if (drawn == 1.0f) bar->setHidden(true);
    }
}

void ZUVDownloadCenteCell::resetPosition(bool editing) {
    // Entering edit mode leaves the selection alone, so a selected row that scrolls away and back
    // keeps its mark.
    if (!editing) {
        if (auto select = selectButton_.lock()) select->setSelected(false);
        if (videoEntity_) videoEntity_->clearSelected = false;
    }
    editing_ = editing;
    if (auto container = container_.lock()) {
        CGRect frame = containerFrame(editing);
        frame.size.height = contentView()->bounds().size.height;
        container->setFrame(frame);
    }
}

// resetPosition does the state change and computes the target; the frame is then put back so that
// the slide has a start. Without a container the state still changes.
void ZUVDownloadCenteCell::editAnimation(bool editing) {
    auto container = container_.lock();
    const CGRect from = container ? container->frame() : CGRect{};
    resetPosition(editing);
    if (!container) return;
    // Back where it was, then slide to the new place.
    const CGRect to = container->frame();
    container->setFrame(from);
    UIView::animateWithDuration(kSlideDuration, [container, to] { container->setFrame(to); });
}

// Reached from the button and from a tap on the row in edit mode. The task's copy is the one that
// clearing reads, so the two must change together.
void ZUVDownloadCenteCell::handleSelectClearButton(const NSObjectPtr&) {
    auto select = selectButton_.lock();
    if (!select) return;
    select->setSelected(!select->isSelected());
    if (videoEntity_) videoEntity_->clearSelected = select->isSelected();
}

/*
 * Builds and lays out a strip that shows one of three upload states over a fixed set of subviews.
 * initWithFrame creates all the children once and then calls setType, which from then on only
 * switches texts, colours and visibility. layoutSubviews derives every frame from the current
 * bounds, hidden views included, so a change of type needs no new layout. The progress value
 * itself comes from outside through progressView(), except that a failure fills the bar.
 */
#include "UI/Upload/ZUVUploadView.h"

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIProgressView.h"

namespace {

constexpr double kCoverInset = 10;
constexpr double kCoverSide = 30;
constexpr double kButtonSide = 40;
constexpr double kButtonGap = 5;
constexpr double kLineHeight = 2.5;
constexpr uint32_t kGreen = 0x39C79A;
constexpr uint32_t kRed = 0xE6453C;
constexpr uint32_t kGrey = 0xE6E6E6;

std::shared_ptr<UIButton> imageButton(const char* imageName) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
    return button;
}

}  // namespace

bool ZUVUploadView::initWithFrame(CGRect frame) {
    // When the base class refuses the frame, no child exists yet, and both setType and
    // layoutSubviews dereference the children without a check.
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    imageView_ = UIImageView::create();
    imageView_->setImage(UIImage::imageNamed("placeholder_viedo"));
    buttonPlay_ = imageButton("play_hud");
    labelStatus_ = UILabel::create();
    labelStatus_->setFont(UIFont::systemFontOfSize(14));
    labelStatus_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    viewLine_ = UIView::create();
    viewLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kGrey));
    buttonClose_ = imageButton("uploadshow_close");
    buttonDelete_ = imageButton("uploadshow_delete");
    buttonRefresh_ = imageButton("uploadshow_refresh");
    progressViewBg_ = UIProgressView::create();
    progressViewBg_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(kGrey));
    // This bar stays full and serves as the grey track: the bar in front has a clear track, so the
    // grey shows through wherever green has not reached.
    progressViewBg_->setProgress(1);
    progressView_ = UIProgressView::create();
    progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(kGreen));
    progressView_->setTrackTintColor(UIColor::clearColor());
    progressView_->setProgress(0);
    // Later subviews lie in front, so the order matters: the play button covers the picture, the
    // buttons sit above the label, and the coloured bar comes after its grey background.
    for (const UIViewPtr& view : std::initializer_list<UIViewPtr>{imageView_, buttonPlay_, labelStatus_, viewLine_,
                                                                  buttonClose_, buttonDelete_, buttonRefresh_,
                                                                  progressViewBg_, progressView_})
        addSubview(view);
    // Must follow the creation of the children, since it writes to the label, the buttons and both
    // bars.
    setType(ZUVUploadViewTypeUploading);
    return true;
}

void ZUVUploadView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect area = bounds();
    const double width = area.size.width;
    const double height = area.size.height;
    const CGRect cover = CGRectMake(kCoverInset, kCoverInset, kCoverSide, kCoverSide);
    imageView_->setFrame(cover);
    buttonPlay_->setFrame(cover);
    const double textLeft = CGRectGetMaxX(cover) + kCoverInset;
    // The label starts at 10 + 30 + 10 = 50. With a zero frame the remaining width would be -50,
    // so it is clamped to 0.
    labelStatus_->setFrame(CGRectMake(textLeft, 0, std::max(0.0, width - textLeft), height));
    viewLine_->setFrame(CGRectMake(0, height - 1, width, 1));
    const double buttonTop = (height - kButtonSide) / 2;
    buttonClose_->setFrame(CGRectMake(width - kButtonSide, buttonTop, kButtonSide, kButtonSide));
    buttonDelete_->setFrame(CGRectMake(width - kButtonSide, buttonTop, kButtonSide, kButtonSide));
    // With a width of 320, delete sits at 280 and retry at 320 - 80 - 5 = 235, which ends 5 points
    // before delete.
    buttonRefresh_->setFrame(
        CGRectMake(width - 2 * kButtonSide - kButtonGap, buttonTop, kButtonSide, kButtonSide));
    const CGRect line = CGRectMake(0, height - kLineHeight, width, kLineHeight);
    progressViewBg_->setFrame(line);
    progressView_->setFrame(line);
}

void ZUVUploadView::setType(uint64_t type) {
    type_ = type;
    const bool succeeded = type == ZUVUploadViewTypeSucceeded;
    const bool failed = type == ZUVUploadViewTypeFailed;
    labelStatus_->setText(succeeded ? kSucceededText : failed ? kFailedText : kUploadingText);
    buttonClose_->setHidden(!succeeded);
    buttonDelete_->setHidden(!failed);
    buttonRefresh_->setHidden(!failed);
    progressView_->setHidden(succeeded);
    progressViewBg_->setHidden(succeeded);
    // Both bars are hidden now, so their tint and value stay untouched until another type is set.
    if (succeeded) return;
    if (failed) {
        progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(kRed));
        progressView_->setProgress(1);
    } else {
        // Only the tint is restored here; the progress value is kept, so setting the uploading
        // type again in mid-upload does not move the bar.
        progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(kGreen));
    }
}

/*
 * Creates the upload strip's subviews once, positions them from the bounds and switches their look
 * by type. initWithFrame ends in setType, so the strip is in a consistent uploading state before
 * anyone uses it. Afterwards layoutSubviews handles geometry alone and setType handles text, tint
 * and visibility alone, which lets either run without the other. A host moves the bar through
 * progressView(); setType changes its value only on failure.
 */
#include "UI/Viedo/Upload/ZUVUploadView.h"

#include <algorithm>
#include <initializer_list>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"
#include "UIImage.h"

namespace {

constexpr double kUploadCoverInset = 10;
constexpr double kUploadCoverSide = 30;
constexpr double kUploadButtonSide = 40;
constexpr double kUploadRetryGap = 5;
constexpr double kUploadLineHeight = 2.5;

std::shared_ptr<UIButton> uploadStripButton(const char* imageName) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
    return button;
}

}  // namespace

std::shared_ptr<ZUVUploadView> ZUVUploadView::create(CGRect frame) {
    return createObject<ZUVUploadView>([&](ZUVUploadView& view) { return view.initWithFrame(frame); });
}

bool ZUVUploadView::initWithFrame(CGRect frame) {
    // Stops before any child is made; the other methods rely on all the children existing and do
    // not test for null.
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    imageView_ = UIImageView::create();
    imageView_->setImage(UIImage::imageNamed("placeholder_viedo"));
    buttonPlay_ = uploadStripButton("play_hud");
    labelStatus_ = UILabel::create();
    labelStatus_->setFont(UIFont::systemFontOfSize(14));
    labelStatus_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    viewLine_ = UIView::create();
    viewLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    buttonClose_ = uploadStripButton("uploadshow_close");
    buttonDelete_ = uploadStripButton("uploadshow_delete");
    buttonRefresh_ = uploadStripButton("uploadshow_refresh");
    progressViewBg_ = UIProgressView::create();
    progressViewBg_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    // Kept at 1 for good: its tint paints the grey groove over the full width, and the front bar
    // with its clear track fills it.
    progressViewBg_->setProgress(1);
    progressView_ = UIProgressView::create();
    progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(kUploadingTint));
    progressView_->setTrackTintColor(UIColor::clearColor());
    progressView_->setProgress(0);
    // Insertion order is stacking order. The play button must follow the cover it shares a frame
    // with, and progressView_ must follow progressViewBg_, or the grey bar would hide the
    // progress.
    for (const UIViewPtr& part : std::initializer_list<UIViewPtr>{imageView_, buttonPlay_, labelStatus_, viewLine_,
                                                                   buttonClose_, buttonDelete_, buttonRefresh_,
                                                                   progressViewBg_, progressView_})
        addSubview(part);
    // Comes last because it dereferences the label, the three state buttons and both bars.
    setType(ZUVUploadViewTypeUploading);
    return true;
}

void ZUVUploadView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const CGRect cover = CGRectMake(kUploadCoverInset, kUploadCoverInset, kUploadCoverSide, kUploadCoverSide);
    imageView_->setFrame(cover);
    buttonPlay_->setFrame(cover);
    const double labelLeft = CGRectGetMaxX(cover) + kUploadCoverInset;
    // The label reaches the right edge and runs beneath the buttons. It begins at 50, so any strip
    // narrower than that gets a width of 0 instead of a negative one.
    labelStatus_->setFrame(CGRectMake(labelLeft, 0, std::max(0.0, size.width - labelLeft), size.height));
    viewLine_->setFrame(CGRectMake(0, size.height - 1, size.width, 1));
    const double buttonTop = (size.height - kUploadButtonSide) / 2;
    const double rightButton = size.width - kUploadButtonSide;
    buttonClose_->setFrame(CGRectMake(rightButton, buttonTop, kUploadButtonSide, kUploadButtonSide));
    // Close and delete share one place; setType shows close only after a success and delete only
    // after a failure, so they never appear together.
    buttonDelete_->setFrame(CGRectMake(rightButton, buttonTop, kUploadButtonSide, kUploadButtonSide));
    // For a width of 375 the right button starts at 335 and retry at 335 - 5 - 40 = 290.
    buttonRefresh_->setFrame(
        CGRectMake(rightButton - kUploadRetryGap - kUploadButtonSide, buttonTop, kUploadButtonSide, kUploadButtonSide));
    // Both bars take the same frame along the bottom edge: at a height of 50 they cover 47.5 to
    // 50, over the separator line at 49.
    const CGRect line = CGRectMake(0, size.height - kUploadLineHeight, size.width, kUploadLineHeight);
    progressViewBg_->setFrame(line);
    progressView_->setFrame(line);
}

void ZUVUploadView::setType(uint64_t type) {
    type_ = type;
    const bool succeeded = type == ZUVUploadViewTypeSucceeded;
    const bool failed = type == ZUVUploadViewTypeFailed;
    // A type that is neither success nor failure falls through to the uploading text, and the
    // tests below treat it alike.
    labelStatus_->setText(succeeded ? kSucceededText : failed ? kFailedText : kUploadingText);
    buttonClose_->setHidden(!succeeded);
    buttonDelete_->setHidden(!failed);
    buttonRefresh_->setHidden(!failed);
    progressView_->setHidden(succeeded);
    progressViewBg_->setHidden(succeeded);
    // With the bars hidden there is nothing to colour; a later type sets the tint again before
    // they matter.
    if (succeeded) return;
    progressView_->setProgressTintColor(UIColor_Extend::colorWithRGBHex(failed ? kFailedTint : kUploadingTint));
    // A failure shows a full bar in the failure tint wherever the upload stopped. Other types keep
    // the value the host last set.
    if (failed) progressView_->setProgress(1);
}

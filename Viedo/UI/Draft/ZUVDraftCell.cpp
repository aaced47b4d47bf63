/*
 * Shows one draft in a row with hand-computed frames. initWithStyle adds the subviews to the
 * content view, which owns them, while the cell keeps weak references and locks them before each
 * use. layoutSubviews places them, setDraftEntity fills them and picks between the arrow and the
 * re-publish marker, and a tap on the play button goes through previewHandler to the delegate.
 */
#include "UI/Draft/ZUVDraftCell.h"

#include <cstdio>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"

namespace {

constexpr double kDraftCoverInset = 10;
constexpr double kDraftCoverSide = 60;
constexpr double kDraftRightInset = 10;
constexpr uint32_t kDraftRed = 0xE6453C;

// Adding the label to the content view is what keeps it alive: dateLabel_ and durationLabel_ take
// the returned pointer as weak references, which would expire at once without that owner.
std::shared_ptr<UILabel> draftLabel(double fontSize, const UIColorPtr& colour, const UIViewPtr& content) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(fontSize));
    label->setTextColor(colour);
    content->addSubview(label);
    return label;
}

}  // namespace

// The key must match the string given to addTarget in initWithStyle, or the play button finds no
// handler here.
bool ZUVDraftCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVDraftCell> actions{
        {"previewHandler:", &ZUVDraftCell::previewHandler},
    };
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

// Minutes are not split into hours: 75 gives "时长01:15" and 3725 gives "时长62:05". The casts match
// the %ld conversions on platforms where int64_t is not long.
std::string ZUVDraftCell::durationText(int64_t seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "时长%02ld:%02ld", static_cast<long>(seconds / 60), static_cast<long>(seconds % 60));
    return text;
}

bool ZUVDraftCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setSeparatorInset(UIEdgeInsetsZero);
    const auto& content = contentView();

    auto cover = UIImageView::create();
    cover->setBackgroundColor(UIColor::blueColor());
    cover->setClipsToBounds(true);
    content->addSubview(cover);
    videoCover_ = cover;

    // Added after the cover and given the same frame, so it lies on top; its black at 0.3 alpha
    // darkens the picture beneath the play image.
    auto preview = UIButton::buttonWithType(UIButtonTypeCustom);
    preview->setImage(UIImage::imageNamed("draft_box_play"), UIControlStateNormal);
    preview->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
    // shared_from_this requires that a shared_ptr already owns the cell when initWithStyle runs.
    preview->addTarget(shared_from_this(), "previewHandler:", UIControlEventTouchUpInside);
    content->addSubview(preview);
    previewButton_ = preview;

    // "33333" read as hex digits: 0x033333, as the design has it.
    dateLabel_ = draftLabel(14, UIColor_Extend::colorWithHexString("33333"), content);
    durationLabel_ = draftLabel(11, UIColor_Extend::colorWithRGBHex(0x999999), content);
    auto failure = draftLabel(13, UIColor_Extend::colorWithRGBHex(kDraftRed), content);
    failure->setText(kFailureText);
    failureLabel_ = failure;

    auto arrow = UIImageView::create();
    arrow->setImage(UIImage::imageNamed("home_follow_direction"));
    content->addSubview(arrow);
    arrowView_ = arrow;

    auto rePublish = UIButton::buttonWithType(UIButtonTypeCustom);
    rePublish->setTitle(std::string(kRePublishTitle), UIControlStateNormal);
    rePublish->setTitleColor(UIColor_Extend::colorWithRGBHex(kDraftRed), UIControlStateNormal);
    rePublish->titleLabel()->setFont(MakeSystemFont(11));
    // Half of the height of 25 set in layoutSubviews, which makes the ends of the marker
    // semicircles; change the two together.
    rePublish->layer()->setCornerRadius(12.5);
    rePublish->layer()->setBorderWidth(1);
    rePublish->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kDraftRed));
    // The row's tap opens the form; the marker lets it through.
    rePublish->setUserInteractionEnabled(false);
    content->addSubview(rePublish);
    rePublishBtn_ = rePublish;
    return true;
}

// Frames are worked out from the current content size on each pass. For a content view of 320 by
// 80 the text starts at x 80, the arrow sits at (296, 31.5) and the marker at (250, 27.5).
void ZUVDraftCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const CGRect cover = CGRectMake(kDraftCoverInset, kDraftCoverInset, kDraftCoverSide, kDraftCoverSide);
    if (auto view = videoCover_.lock()) view->setFrame(cover);
    if (auto view = previewButton_.lock()) view->setFrame(cover);
    const double textLeft = CGRectGetMaxX(cover) + kDraftCoverInset;
    if (auto view = dateLabel_.lock()) view->setFrame(CGRectMake(textLeft, 17, 170, 14));
    if (auto view = durationLabel_.lock()) view->setFrame(CGRectMake(textLeft, 38, 60, 12));
    if (auto view = failureLabel_.lock()) view->setFrame(CGRectMake(textLeft, 53, 57, 14));
    const double right = area.size.width - kDraftRightInset;
    // The arrow and the marker share the right edge and overlap, which works because
    // setDraftEntity shows only one of them at a time.
    if (auto view = arrowView_.lock()) view->setFrame(CGRectMake(right - 14, (area.size.height - 17) / 2, 14, 17));
    if (auto view = rePublishBtn_.lock()) view->setFrame(CGRectMake(right - 60, (area.size.height - 25) / 2, 60, 25));
}

void ZUVDraftCell::setDraftEntity(const std::shared_ptr<ZUVVideoDraftEntity>& draft) {
    draftEntity_ = draft;
    // A null draft is stored, but there is nothing to read from it, so the views are left
    // untouched.
    if (!draft) return;
    if (auto view = videoCover_.lock()) view->setImage(draft->videoCover);
    if (auto view = dateLabel_.lock()) view->setText(draft->dateString);
    if (auto view = durationLabel_.lock()) view->setText(durationText(draft->videoTimeLength()));
    // All three flags are set for every draft, in both directions, because a reused cell may last
    // have shown a draft of the other kind.
    if (auto view = failureLabel_.lock()) view->setHidden(!draft->failure);
    if (auto view = rePublishBtn_.lock()) view->setHidden(!draft->failure);
    if (auto view = arrowView_.lock()) view->setHidden(draft->failure);
}

void ZUVDraftCell::previewHandler() {
    // The lock keeps the delegate alive during the call. The method counts as optional: a delegate
    // that doesn't override implementsDraftCellDidTapToPreview is not called.
    auto delegate = delegate_.lock();
    if (delegate && delegate->implementsDraftCellDidTapToPreview())
        delegate->DraftCellDidTapToPreview(std::static_pointer_cast<ZUVDraftCell>(shared_from_this()));
}

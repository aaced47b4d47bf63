/*
 * Keeps a row of avatar views in step with a list of reward entries. setDataArray stores the list
 * and reloadRows adds or removes views, loads their pictures and may start the entrance;
 * layoutSubviews then gives them their frames. Taps come back through lookupAction to clickIcon
 * and on to the owner's callback.
 */
#include "UI/Reward/ZUVRewardTopFewCell.h"

#include <algorithm>

#include "NSURL.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"
#include "UIColor.h"
#include "UIImageView+ImageLoading.h"
#include "UITapGestureRecognizer.h"

bool ZUVRewardTopFewCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    self_width = frame.size.width;
    self_height = frame.size.height;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    return true;
}

void ZUVRewardTopFewCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    const double height = contentView()->bounds().size.height;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The frame is set with the transform at identity so a pop-in in
        // progress keeps its place.
        const CGAffineTransform transform = rows_[i]->transform();
        rows_[i]->setTransform(CGAffineTransformIdentity);
        // Avatars sit side by side from the left inset: the third one, i = 2, starts at 7.5 + 35 *
        // 2 = 77.5.
        rows_[i]->setFrame(CGRectMake(kLeftInset + kRowWidth * static_cast<double>(i), 0, kRowWidth, height));
        rows_[i]->setTransform(transform);
    }
}

void ZUVRewardTopFewCell::setDataArray(std::vector<std::shared_ptr<ZUVRewardInfo>> entries) {
    dataArray_ = std::move(entries);
    // reloadRows reads the entry at shown - 1, which would wrap around for an empty list, so it
    // must not be called with one.
    if (!dataArray_.empty()) reloadRows();
}

void ZUVRewardTopFewCell::reloadRows() {
    const std::size_t shown = std::min(dataArray_.size(), kMostAvatars);
    // Existing avatars are reused and the surplus goes from the right end: six shown and four
    // wanted removes the last two.
    while (rows_.size() > shown) {
        rows_.back()->removeFromSuperview();
        rows_.pop_back();
    }
    while (rows_.size() < shown) {
        auto row = TableTopFewCell::create();
        // The recogniser is added when an avatar is created, so a reused one does not collect a
        // second and report a tap twice.
        row->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickIcon:"));
        contentView()->addSubview(row);
        rows_.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& entry = dataArray_[i];
        const auto& person = entry ? entry->rewardPersonInfo : nullptr;
        auto url = person ? NSURL::URLWithString(person->head) : std::nullopt;
        // An address that is not HTTP or HTTPS is dropped, leaving the placeholder as the one
        // picture passed on.
        if (url && !(url->isHTTP() || url->isHTTPS())) url.reset();
        // Undoes the shrinking an earlier entrance may have left on a reused avatar.
        rows_[i]->setTransform(CGAffineTransformIdentity);
        UIImageView_ImageLoading::setImageWithURL(rows_[i]->iconImageView(), url, UIImage::imageNamed(kPlaceholderImage));
    }
    setNeedsLayout();

    // The viewer's own new entry, last of the row, makes its entrance once.
    const auto& last = dataArray_[shown - 1];
    // This looks at the last avatar shown, not the last entry held: with eight entries it is index
    // 5.
    if (!last || !last->rewardPersonInfo || !last->rewardPersonInfo->isNeedAnimation) return;
    auto row = rows_[shown - 1];
    auto person = last->rewardPersonInfo;
    // The animation blocks run before animateWithDuration returns, so they can capture by
    // reference; the completions run later and hold their own copies. The flag is cleared when the
    // pop-in ends, so a reload before that starts the entrance over.
    UIView::animateWithDuration(
        kPopStartDuration, [&] { row->setTransform(CGAffineTransformMakeScale(0.01, 0.01)); },
        [row, person](bool) {
            UIView::animateWithDuration(
                kPopDuration, [&] { row->setTransform(CGAffineTransformIdentity); },
                [person](bool) { person->isNeedAnimation = false; });
        });
}

void ZUVRewardTopFewCell::clickIcon(const NSObjectPtr&) {
    if (ClickedCellIcon) ClickedCellIcon();
}

bool ZUVRewardTopFewCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVRewardTopFewCell> actions{{"clickIcon:", &ZUVRewardTopFewCell::clickIcon}};
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

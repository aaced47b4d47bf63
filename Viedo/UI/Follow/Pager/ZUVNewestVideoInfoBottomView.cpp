/*
 * Lays one action view along the top of the bar and refills it for each video it is handed.
 * setInfo writes all three counts and the like state together, while showShareCount rewrites the
 * share button alone and leaves the video record untouched.
 */
#include "UI/Follow/Pager/ZUVNewestVideoInfoBottomView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"

bool ZUVNewestVideoInfoBottomView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    viewActions_ = ZUVViedoActionView::create();
    viewActions_->setSpecialList(true);
    viewActions_->setWhiteIcons(true);
    addSubview(viewActions_);
    auto self = sharedView();
    viewActions_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(kBarHeight);
    });
    return true;
}

void ZUVNewestVideoInfoBottomView::setInfo(const NSObjectPtr& info) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(info);
    // Any other record leaves the previous video on show instead of clearing the bar.
    if (!video) return;
    info_ = video;
    viewActions_->fillCounts(video->commentCount, video->likeCount, video->shareCount);
    viewActions_->showLikeState(video->likeFlag);
    // Matches the share count just drawn, so shareCountShown() is right before any showShareCount
    // call.
    shareCountShown_ = video->shareCount;
}

void ZUVNewestVideoInfoBottomView::showShareCount(int64_t count) {
    shareCountShown_ = count;
    auto share = viewActions_->buttonShare();
    share->label()->setText(ZUVViedoActionView::countText(count, ZUVViedoActionView::kShareTitle));
    share->configMiddleShow();
}

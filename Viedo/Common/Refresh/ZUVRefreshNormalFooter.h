#pragma once
// The load-more footer that shows only when the list is pulled up past its
// end: a spinner with "加载中..." while loading, an icon with "亲, 到底了哦!"
// when there is nothing more.
#include <memory>

#include "Common/Refresh/ZUVRefreshFooterLook.h"
#include "RefreshBackFooter.h"

class ZUVRefreshNormalFooter : public RefreshBackFooter {
public:
    static std::shared_ptr<ZUVRefreshNormalFooter> create() { return createObject<ZUVRefreshNormalFooter>(); }

    std::shared_ptr<UIImageView> imageViewLoad() const { return look_->imageViewLoad(); }
    std::shared_ptr<UILabel> labelShow() const { return look_->labelShow(); }
    std::shared_ptr<UIImageView> imageViewNoData() const { return look_->imageViewNoData(); }
    std::shared_ptr<UILabel> labelNoData() const { return look_->labelNoData(); }

    void startAnimation() { look_->startAnimation(); }
    void endAnimation() { look_->endAnimation(); }

    // Every call, even to the state it has, updates the look.
    void setState(RefreshState state) override;

protected:
    void prepare() override;
    void placeSubviews() override;

private:
    std::unique_ptr<ZUVRefreshFooterLook> look_;
};

#pragma once
// The load-more footer right under the list's content that starts loading
// by itself once it is fully in sight; the same look as the normal footer.
#include <memory>

#include "Common/Refresh/ZUVRefreshFooterLook.h"
#include "RefreshAutoFooter.h"

class ZUVRefreshAutoFooter : public RefreshAutoFooter {
public:
    static std::shared_ptr<ZUVRefreshAutoFooter> create() { return createObject<ZUVRefreshAutoFooter>(); }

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

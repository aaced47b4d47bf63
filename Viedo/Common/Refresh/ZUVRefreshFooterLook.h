#pragma once
// The look the two load-more footers share: a spinner with "加载中..."
// while loading, an icon with "亲, 到底了哦!" when there is nothing more,
// each pair centred as one group with a 5-pt gap, and nothing at all when
// idle.
#include <memory>
#include <string>

#include "RefreshComponent.h"
#include "RefreshState.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVRefreshFooterLook {
public:
    // `spinnerKey` names the spinner's animation.
    explicit ZUVRefreshFooterLook(std::string spinnerKey);

    const std::shared_ptr<UIImageView>& imageViewLoad() const { return imageViewLoad_; }  // "refresh_load"
    const std::shared_ptr<UILabel>& labelShow() const { return labelShow_; }              // 0x4D4D4D, 15 pt
    const std::shared_ptr<UIImageView>& imageViewNoData() const { return imageViewNoData_; }  // "refresh_footnodata"
    const std::shared_ptr<UILabel>& labelNoData() const { return labelNoData_; }  // 0x999999, 15 pt, centred

    // Adds the views in the order no-data text, spinner, loading text, no-data icon.
    void addTo(UIView& footer) const;
    void layout(CGSize footerSize) const;
    void showState(RefreshState state) const;
    void startAnimation() const;
    void endAnimation() const;

private:
    std::string spinnerKey_;
    std::shared_ptr<UIImageView> imageViewLoad_;
    std::shared_ptr<UILabel> labelShow_;
    std::shared_ptr<UIImageView> imageViewNoData_;
    std::shared_ptr<UILabel> labelNoData_;
};

// A load-more footer of the component's kind `Base` dressed in the look.
template <class Base>
class ZUVRefreshLookFooter : public Base {
public:
    std::shared_ptr<UIImageView> imageViewLoad() const { return look_->imageViewLoad(); }
    std::shared_ptr<UILabel> labelShow() const { return look_->labelShow(); }
    std::shared_ptr<UIImageView> imageViewNoData() const { return look_->imageViewNoData(); }
    std::shared_ptr<UILabel> labelNoData() const { return look_->labelNoData(); }

    void startAnimation() { look_->startAnimation(); }
    void endAnimation() { look_->endAnimation(); }

    // Every call, even to the state it has, updates the look.
    void setState(RefreshState state) override {
        Base::setState(state);
        look_->showState(state);
    }

protected:
    // The name of the spinner's animation.
    virtual const char* spinnerKey() const = 0;

    void prepare() override {
        Base::prepare();
        look_ = std::make_unique<ZUVRefreshFooterLook>(spinnerKey());
        look_->addTo(*this);
    }
    void placeSubviews() override {
        Base::placeSubviews();
        look_->layout(this->bounds().size);
    }

private:
    std::unique_ptr<ZUVRefreshFooterLook> look_;
};

#pragma once
// The favour toggle beside a video's uploader: a rounded outline with a
// star and "收藏", or, when favoured, only the filled star in a circle. It
// never changes its own look on a tap: the host does that after deciding.
#include <functional>
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVCollectionVideoView : public UIView {
public:
    using BlockClick = std::function<void(const std::shared_ptr<ZUVCollectionVideoView>& view)>;

    static constexpr const char* kText = "收藏";
    static constexpr double kOutlineHeight = 25;
    static constexpr double kAnimationDuration = 0.3;

    static std::shared_ptr<ZUVCollectionVideoView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    void setVideoCollectionEnabled(bool favoured, bool animated);
    bool videoCollectionEnabled() const { return favoured_; }

    void setBlockClick(BlockClick block) { blockClick_ = std::move(block); }
    // A tap anywhere on the toggle.
    void clickView();

    const std::shared_ptr<UIView>& viewCorner() const { return viewCorner_; }
    const std::shared_ptr<UIImageView>& imageViewIconNormal() const { return imageViewIconNormal_; }
    const std::shared_ptr<UIImageView>& imageViewIconSelected() const { return imageViewIconSelected_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    void placeOutline(bool favoured);
    void applyAlphas(bool favoured);

    bool favoured_ = false;
    BlockClick blockClick_;
    std::shared_ptr<UIView> viewCorner_;
    std::shared_ptr<UIImageView> imageViewIconNormal_;
    std::shared_ptr<UIImageView> imageViewIconSelected_;
    std::shared_ptr<UILabel> labelDesc_;
};

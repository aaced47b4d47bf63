#pragma once
// The overlay shown over the play mask while a purchase runs: a spinner,
// then the outcome's picture and words. Only the parts the mask drives are
// here yet (a dark layer with the picture and the words in its middle);
// the drawn view and its spinner come with the paid-viewing views.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVPlayPayingView : public UIView {
public:
    static std::shared_ptr<ZUVPlayPayingView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    void startLoading() { loading_ = true; }
    void stopLoading() { loading_ = false; }
    bool isLoading() const { return loading_; }

    const std::shared_ptr<UIImageView>& imageViewLoad() const { return imageViewLoad_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    // What fades in and out.
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // What slides in from the right.
    const std::shared_ptr<UIView>& contentViewLoad() const { return contentViewLoad_; }

private:
    bool loading_ = false;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> contentViewLoad_;
    std::shared_ptr<UIImageView> imageViewLoad_;
    std::shared_ptr<UILabel> labelDesc_;
};

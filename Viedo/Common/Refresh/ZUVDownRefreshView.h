#pragma once
// A spare 30-pt spinner, centred in its view, with start and stop.
#include <memory>

#include "UIImageView.h"
#include "UIView.h"

class ZUVDownRefreshView : public UIView {
public:
    static constexpr double kSpinnerSize = 30;

    static std::shared_ptr<ZUVDownRefreshView> create(CGRect frame) {
        return createObject<ZUVDownRefreshView>([&](ZUVDownRefreshView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIImageView>& imageViewRefresh() const { return imageViewRefresh_; }
    void startAnimation();
    // Stops the spinner and hides the view.
    void stopAnimation();

private:
    std::shared_ptr<UIImageView> imageViewRefresh_;
};

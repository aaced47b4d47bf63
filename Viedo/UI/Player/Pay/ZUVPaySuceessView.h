#pragma once
// The small dark card near the bottom of the screen that shows a coin
// balance change: it rises in with the old balance, a large signed number
// floats up out of it (red for a spend, orange for a gain or no change),
// then it reads the new balance and fades away. Only the key window holds
// it; it takes no taps.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVPaySuceessView : public UIView {
public:
    static constexpr double kCardHeight = 50;
    static constexpr double kLabelLeft = 43;
    static constexpr double kRightMargin = 15;
    // Design points between the resting card and the bottom, scaled to the screen height.
    static constexpr double kBottomDistance = 150;
    static constexpr double kRiseIn = 30;
    static constexpr double kInDuration = 0.25;
    static constexpr double kFloatDuration = 1.0;
    static constexpr double kFloatStart = 25;
    static constexpr double kFloatEnd = 60;
    static constexpr double kStillDelay = 0.5;
    static constexpr double kOutDuration = 0.3;

    static std::shared_ptr<ZUVPaySuceessView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows a new card over the key window and runs its whole appearance;
    // returns at once.
    static std::shared_ptr<ZUVPaySuceessView> showFromValue(int64_t valueFrom, int64_t valueTo);

    // Keeps both balances, shows the first and answers the card's size,
    // wide enough for either text.
    CGSize configCalucateWidthFromValue(int64_t valueFrom, int64_t valueTo);
    // The floating number, then the new balance and the fade-out.
    void beginAnimate();

    static std::string balanceText(int64_t value);
    // The signed change from `valueFrom` to `valueTo`: "-30", "+30", "+0".
    static std::string changeText(int64_t valueFrom, int64_t valueTo);

    int64_t valueFrom() const { return valueFrom_; }
    int64_t valueTo() const { return valueTo_; }
    const std::shared_ptr<UIImageView>& imageViewMoney() const { return imageViewMoney_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    // The number floating up, while it floats.
    const std::shared_ptr<UILabel>& labelChange() const { return labelChange_; }

private:
    int64_t valueFrom_ = 0;
    int64_t valueTo_ = 0;
    std::shared_ptr<UIImageView> imageViewMoney_;
    std::shared_ptr<UILabel> labelDesc_;
    std::shared_ptr<UILabel> labelChange_;
};

#pragma once
// The refresh header of lists that serve a new batch on every pull: the
// standard header, 60 pt tall, with the small red text "下拉换一批" under
// the chevrons.
#include <memory>

#include "Common/Refresh/ZUVRefreshHeader.h"
#include "UILabel.h"

class ZUVRefreshStateHeader : public ZUVRefreshHeader {
public:
    static constexpr double kHeight = 60;

    static std::shared_ptr<ZUVRefreshStateHeader> create() { return createObject<ZUVRefreshStateHeader>(); }
    bool initWithFrame(CGRect frame) override;

    // Made on first read: system font 11 pt, colour 0xE6453C, centred.
    std::shared_ptr<UILabel> labelState();
    void setLabelState(std::shared_ptr<UILabel> label) { labelState_ = std::move(label); }

protected:
    ChevronSteps chevronSteps() const override { return {0.35, 0.35, 0.65 / 3}; }
    void setIdleLooksAlpha(double alpha) override { labelState()->setAlpha(alpha); }
    void prepare() override;
    void placeSubviews() override;

private:
    std::shared_ptr<UILabel> labelState_;
};

#pragma once
// One line of a drawn issue's winner box: a title and its content beside
// it, both in the system font of a 26th of the screen's width.
#include <cstdint>
#include <memory>

#include "UILabel.h"
#include "UIView.h"

class WinnerInfoView : public UIView {
public:
    static constexpr uint32_t kTextColour = 0x666666;
    static constexpr double kTitleGap = 10;

    static std::shared_ptr<WinnerInfoView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    void setContentColor(uint32_t colour);
    uint32_t contentColor() const { return contentColor_; }

    // The widest the content may be: the screen's width less 100 and the
    // width of the longest title, "揭晓时间".
    static double contentMaxWidth();

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> contentLabel_;
    uint32_t contentColor_ = 0x666666;
};

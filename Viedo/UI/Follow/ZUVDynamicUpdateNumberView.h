#pragma once
// The banner that slides over the follow feed after a refresh and says how
// many new dynamics the server counted: a centred picture whose width
// follows its text, with the text inside it.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVDynamicUpdateNumberView : public UIView {
public:
    static constexpr double kHeight = 42;
    static constexpr double kStartWidth = 100;
    static constexpr double kTextPadding = 40;
    static constexpr double kMostScreenShare = 0.8;
    static constexpr int64_t kMostCounted = 99;
    static constexpr const char* kManyText = "更新了好多条动态";

    static std::shared_ptr<ZUVDynamicUpdateNumberView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Below 1 nothing changes.
    void showUpdateNumber(int64_t number);
    // "更新了%ld条动态" up to 99, then "更新了好多条动态"; empty below 1.
    static std::string updateText(int64_t number);

    const std::shared_ptr<UIImageView>& imageViewBg() const { return imageViewBg_; }
    const std::shared_ptr<UILabel>& labelNumber() const { return labelNumber_; }
    double backgroundWidth() const { return backgroundWidth_; }

private:
    std::shared_ptr<UIImageView> imageViewBg_;
    std::shared_ptr<UILabel> labelNumber_;
    double backgroundWidth_ = kStartWidth;
};

#pragma once
// The content of one carousel page for a home-feed item: the picture with a
// shade at the bottom, the kind icon and the caption on the left and the
// page counter on the right, in a rounded frame.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVRollModel;

class UIPageItemView : public UIView {
public:
    static constexpr double kMaskHeight = 188;
    static constexpr double kBadgeSide = 25;
    static constexpr double kBadgeMargin = 5;

    static std::shared_ptr<UIPageItemView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows an item: its kind icon, picture and caption, every overlay at
    // full alpha. Anything but a carousel item is ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVRollModel>& info() const { return info_; }

    // The name of the kind icon of an item type.
    static const char* iconNameForType(uint64_t type);

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    void setImageViewIcon(const std::shared_ptr<UIImageView>& view) { imageViewIcon_ = view; }
    const std::shared_ptr<UIImageView>& imageViewMask() const { return imageViewMask_; }
    void setImageViewMask(const std::shared_ptr<UIImageView>& view) { imageViewMask_ = view; }
    // The owner writes the page counter into it.
    const std::shared_ptr<UILabel>& labelCountIndex() const { return labelCountIndex_; }
    void setLabelCountIndex(const std::shared_ptr<UILabel>& label) { labelCountIndex_ = label; }
    const std::shared_ptr<UIImageView>& imageViewToPlay() const { return imageViewToPlay_; }
    void setImageViewToPlay(const std::shared_ptr<UIImageView>& view) { imageViewToPlay_ = view; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    void setLabelDesc(const std::shared_ptr<UILabel>& label) { labelDesc_ = label; }

private:
    std::shared_ptr<ZUVRollModel> info_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UIImageView> imageViewMask_;
    std::shared_ptr<UILabel> labelCountIndex_;
    std::shared_ptr<UIImageView> imageViewToPlay_;
    std::shared_ptr<UILabel> labelDesc_;
};

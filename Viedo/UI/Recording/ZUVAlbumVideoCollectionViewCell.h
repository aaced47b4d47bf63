#pragma once
// One video of the album grid: its thumbnail filling the cell and its
// duration ("mm:ss") right-aligned in a strip along the bottom edge. The
// chosen cell draws both 2 points inside, over its red selected background,
// which shows as a frame.
#include <memory>
#include <string>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "ZUVVideoAssetEntity.h"

class ZUVAlbumVideoCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "identifier";
    static constexpr double kStripHeight = 17.5;
    static constexpr double kFrameWidth = 2;

    bool initWithFrame(CGRect frame) override;
    // Shows the entity; the cell keeps no reference to it.
    void setAsset(const ZUVVideoAssetEntityPtr& entity);
    void setSelected(bool selected) override;
    void layoutSubviews() override;

    // "%02ld:%02ld" of the whole minutes and the remaining whole seconds.
    static std::string durationText(double seconds);

    std::shared_ptr<UIImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<UIView> container() const { return container_.lock(); }
    std::shared_ptr<UILabel> timeLabel() const { return timeLabel_.lock(); }

private:
    void applySelection();

    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UIView> container_;
    std::weak_ptr<UILabel> timeLabel_;
};

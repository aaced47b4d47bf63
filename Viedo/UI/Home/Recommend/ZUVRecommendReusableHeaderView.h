#pragma once
// The header of each today's-picks and category section of the recommend
// page: a red title mark, the section's name, the "换一批" button whose icon
// turns while a new batch is fetched, and the "更多" button at the right
// edge. The page wires both buttons itself.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UICollectionReusableView.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVHomeSort;

class ZUVRecommendReusableHeaderView : public UICollectionReusableView {
public:
    // The page dequeues the header under this identifier.
    static constexpr const char* kReuseIdentifier = "_cellid_ZUVRecommendReusableHeaderView";
    // The layer key of the change icon's turn.
    static constexpr const char* kTurnAnimationKey = "startAnimation_cell";

    static std::shared_ptr<ZUVRecommendReusableHeaderView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The header's height: 50 design points scaled to the screen's height,
    // kept between 44 and 50.
    static double heightHeader();

    // Shows a section; anything but a section record (or null) leaves the
    // header as it was. The icon turns exactly while the section fetches.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVHomeSort>& item() const { return item_; }

    void startAnimation();
    void endAnimation();

    std::shared_ptr<UIView> viewTitleSep;
    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UIButton> buttonChange;
    std::shared_ptr<UILabel> labelChange;
    std::shared_ptr<UIImageView> imageViewChange;
    std::shared_ptr<UIButton> buttonMore;
    std::shared_ptr<UILabel> labelButton;
    std::shared_ptr<UIImageView> imageViewButton;

private:
    std::shared_ptr<ZUVHomeSort> item_;

    void buildChangeButton();
    void buildMoreButton(double height);
};

#pragma once
// One picture of the recommend page's topic strip: the topic's picture in
// a thin frame with the topic's name over a shade along its foot.
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVHomeTopicModel;

class ZUVHorizontalViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellid_ZUVHorizontalViewCell";

    static std::shared_ptr<ZUVHorizontalViewCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Loads the topic's picture and shows its name ("" when it has none).
    void setTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic);

    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UIImageView> viewMask;
    std::shared_ptr<UILabel> labelDesc;
};

#pragma once
// One category of the category strip: the name and, high at the end of the
// text, the "new" and "hot" marks. The strip shows the selection by the
// scale of baseView (the whole content) and the colour of the name.
#include <memory>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVBarItem;

class ZUVSortToolBarCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "_cellId_ZUVSortToolBarCell";
    static constexpr double kFontSize = 17;
    static constexpr double kMarkWidth = 13.6;
    static constexpr double kMarkHeight = 15.866666666666667;
    static constexpr double kMarkBottomInset = 24;

    static std::shared_ptr<ZUVSortToolBarCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The name, the marks and the text's place (moved left by half a mark
    // when the item shows one).
    void setItem(const std::shared_ptr<ZUVBarItem>& item);

    const UIViewPtr& baseView() const { return baseView_; }
    const std::shared_ptr<UILabel>& labelItem() const { return labelItem_; }
    const std::shared_ptr<UIImageView>& imageViewNew() const { return imageViewNew_; }
    const std::shared_ptr<UIImageView>& imageViewHot() const { return imageViewHot_; }

private:
    UIViewPtr baseView_;
    std::shared_ptr<UILabel> labelItem_;
    std::shared_ptr<UIImageView> imageViewNew_;
    std::shared_ptr<UIImageView> imageViewHot_;

    std::shared_ptr<UIImageView> makeMark(const char* imageName);
};

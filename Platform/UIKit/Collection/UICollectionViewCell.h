#pragma once
// A cell of a collection: a content view that subclasses fill, an optional
// background, and the highlighted and selected states (a selected
// background shows while either is on).
#include <memory>

#include "UICollectionReusableView.h"

class UICollectionViewCell : public UICollectionReusableView {
public:
    static std::shared_ptr<UICollectionViewCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const UIViewPtr& contentView() const { return contentView_; }
    UIViewPtr backgroundView() const { return backgroundView_; }
    void setBackgroundView(const UIViewPtr& view);
    UIViewPtr selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const UIViewPtr& view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    UIViewPtr contentView_;
    UIViewPtr backgroundView_;
    UIViewPtr selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;

    void updateSelectionLook();
};

using UICollectionViewCellPtr = std::shared_ptr<UICollectionViewCell>;

#pragma once
// A view a collection shows for a supplementary element and reuses by
// identifier; cells build on it.
#include <memory>
#include <string>

#include "UICollectionViewLayoutAttributes.h"
#include "UIView.h"

class UICollectionReusableView : public UIView {
public:
    static std::shared_ptr<UICollectionReusableView> create(CGRect frame = CGRectZero);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Back to a blank state before the view is handed out again.
    virtual void prepareForReuse() {}
    // Called after the collection gave the view the attributes' geometry.
    virtual void applyLayoutAttributes(const UICollectionViewLayoutAttributesPtr& attributes) { (void)attributes; }

private:
    friend class UICollectionView;
    std::string reuseIdentifier_;
};

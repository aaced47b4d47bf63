#pragma once
// What a collection asks and tells its delegate beyond scrolling: display,
// highlighting and selection. Every method is optional.
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewCell.h"
#include "UIScrollViewDelegate.h"

class UICollectionView;

class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                NSIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual bool shouldSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                             NSIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual bool shouldDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                               NSIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void didDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                            NSIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void willDisplayCell(const std::shared_ptr<UICollectionView>& collectionView,
                                 const UICollectionViewCellPtr& cell, NSIndexPath indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
    virtual void didEndDisplayingCell(const std::shared_ptr<UICollectionView>& collectionView,
                                      const UICollectionViewCellPtr& cell, NSIndexPath indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
    virtual void willDisplaySupplementaryView(const std::shared_ptr<UICollectionView>& collectionView,
                                              const std::shared_ptr<UICollectionReusableView>& view,
                                              const std::string& kind, NSIndexPath indexPath) {
        (void)collectionView;
        (void)view;
        (void)kind;
        (void)indexPath;
    }
};

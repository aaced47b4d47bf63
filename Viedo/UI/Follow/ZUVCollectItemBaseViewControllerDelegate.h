#pragma once
#include <memory>

#include "Json.h"

class UICollectionView;

// What a grid tab page of another user's centre tells its centre. Every
// message is optional; the defaults do nothing.
class ZUVCollectItemBaseViewControllerDelegate {
public:
    virtual ~ZUVCollectItemBaseViewControllerDelegate() = default;
    // Counter changes made by the page, such as {"favor_count": "cut"}.
    virtual void collectItemRefreshLocalUserInfoByDic(const Json& counters) { (void)counters; }
    // A refresh of the page has ended, whichever way.
    virtual void collectEndRefresh() {}
    // The grid stopped decelerating (only with the ShowCheck flag).
    virtual void colllectScrollDidEnd(const std::shared_ptr<UICollectionView>& collectionView) { (void)collectionView; }
    // The grid scrolled while its offset is above 0.
    virtual void collectDidScroll(const std::shared_ptr<UICollectionView>& collectionView) { (void)collectionView; }
};

#pragma once
// The "收藏的视频" tab of another user's centre: the person's favourite
// videos as a two-column grid, paged by the centre (it calls
// getFavorVideosForUser). A video deleted on the play screen opened from
// the grid leaves the grid at once and the centre hears {"favor_count":
// "cut"}.
#include <cstdint>
#include <memory>
#include <optional>

#include "UI/Follow/ZUVCollectItemBaseViewController.h"
#include "UI/Follow/ZUVUserListPage.h"

class ZUVViedoInfo;

class ZUVFavorCollectionViewController : public ZUVCollectItemBaseViewController {
public:
    static constexpr const char* kApiKey = "GetUserFavorVideos";
    static constexpr double kHeaderHeight = 48;
    // The header's height with the reward row switched off.
    static constexpr double kNoHeaderHeight = 0.01;

    static std::shared_ptr<ZUVFavorCollectionViewController> create() {
        return createObject<ZUVFavorCollectionViewController>();
    }

    Value::List& favorVideosArr() { return dataArray(); }
    const UIViewPtr& headerContianer();

    void getFavorVideosForUser(int64_t uid, bool isRefresh, int64_t favorpage);
    void reloadDataByResults(const Value::List& results);
    void endRefresh();
    // The first video with the id leaves the grid; the delegate hears
    // {"favor_count": "cut"}. Nothing goes to the server.
    void deleteFavorVideoByVid(int64_t vid);
    // The uploader's centre.
    void gotoScanPerson(const std::shared_ptr<ZUVViedoInfo>& video);

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForHeaderCollectionView(const Collection& collectionView, const Layout& layout) override;
    UIViewPtr viewForHeaderCollectionView(const Collection& collectionView, const Layout& layout) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUVFavorCollectionViewController> sharedSelf();
    void applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool refresh);
    std::shared_ptr<ZUVViedoInfo> videoAt(int64_t index) const;

    UIViewPtr headerContianer_;
};

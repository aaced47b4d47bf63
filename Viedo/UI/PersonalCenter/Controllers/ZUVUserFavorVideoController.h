#pragma once
// "收藏的视频": the signed-in user's favourite videos, pushed from my centre,
// as a two-column grid with pull-to-refresh and load-more by 20
// (ZUVOwnListPaging). A tap opens the play screen, a tap on the uploader
// that person's centre. A video deleted on its play screen leaves the grid
// at once and the delegate hears {"favor_count": "cut"}; one only
// un-favoured there stays until the next refresh. Opened with create(),
// setCollectDelegate(), setUserInfo(), then a push.
#include <cstdint>
#include <memory>
#include <optional>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoControllerDelegate.h"
#include "UI/PersonalCenter/Lists/ZUVOwnListPaging.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "Value.h"

class UICollectionViewEqualLayout;
class ZUVViedoInfo;

class ZUVUserFavorVideoController : public ZUVBaseViewController,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegateEqualLayout {
public:
    static constexpr const char* kApiKey = "GetUserFavorVideos";
    static constexpr const char* kTitle = "收藏的视频";
    static constexpr const char* kEmptyText = "您还没有收藏过视频!";
    static constexpr double kSpacing = 6;

    static std::shared_ptr<ZUVUserFavorVideoController> create() { return createObject<ZUVUserFavorVideoController>(); }

    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    // Weak: a popped my centre is never messaged.
    std::shared_ptr<ZUVUserFavorVideoControllerDelegate> collectDelegate() const { return delegate_.lock(); }
    void setCollectDelegate(std::weak_ptr<ZUVUserFavorVideoControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    Value::List& favorVideosArr() { return favorVideosArr_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    void refreshHeader();
    void refreshFooter();
    // The play screen's delete callback: the first video with the id leaves
    // the grid and the delegate hears of it.
    void deleteFavorVideoByVid(int64_t vid);

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVUserFavorVideoController> sharedSelf();
    void configCollectionView();
    void load(bool firstPage);
    void applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage);

    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::weak_ptr<ZUVUserFavorVideoControllerDelegate> delegate_;
    std::shared_ptr<UICollectionViewEqualLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    Value::List favorVideosArr_;
    ZUVOwnListPaging paging_{kApiKey, "refreshFooter"};
};

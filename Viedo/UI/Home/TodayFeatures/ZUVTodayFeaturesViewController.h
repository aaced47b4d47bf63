#pragma once
// The "今日精选" screen: up to 30 picks as a horizontal deck of cards over a
// background whose colour follows the centred card, and under it a date
// ruler (four cards a day, counting back from today) that moves with the
// deck and moves it. A card plays its video in place, opens the play screen
// on a tap, and offers the heart, share and the uploader's centre.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UI/Home/TodayFeatures/ZUVTodayFeaturesCollectionViewCell.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewModel.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegate.h"
#include "UIImageView.h"
#include "UIScrollView.h"

class ZUVLoadFailedView;

class ZUVTodayFeaturesViewController : public UIPlayerViewController,
                                       public UICollectionViewDelegate,
                                       public UICollectionViewDataSource,
                                       public ZUVTodayFeaturesCollectionViewCellDelegate {
public:
    static constexpr const char* kTitle = "今日精选";
    static constexpr const char* kReuseFooterIdentifier = "kReuseFooterIdentifier";
    static constexpr double kBarHeight = 64;
    static constexpr double kRulerHeight = 40;

    static std::shared_ptr<ZUVTodayFeaturesViewController> create() {
        return createObject<ZUVTodayFeaturesViewController>();
    }
    ~ZUVTodayFeaturesViewController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backAction() override;

    // Loads the picks and builds the screen when they arrive; a transport
    // failure shows the network-failed state, whose retry loads again.
    void initData();
    // The background at the deck's offset, on the view, deck, ruler and marker.
    void changeColor();

    // --- Deck and ruler
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillEndDragging(const std::shared_ptr<UIScrollView>& scrollView, CGPoint velocity,
                                   CGPoint& targetContentOffset) override;
    // Every deceleration follows a release whose resting point was already
    // rounded to a card, so none is set again when it begins.
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

    // --- Cards
    void todayFeatureDidChooseToPlay(const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell,
                                     NSIndexPath indexPath) override;
    void todayFeatureDidOprate(const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell, uint64_t operation,
                               int64_t identifier) override;

    // --- Notifications: favour and comment counts changed elsewhere.
    void countFavorChanged(const NSObjectPtr& notification);
    void countCommentChanged(const NSObjectPtr& notification);

    std::shared_ptr<ZUVTodayFeaturesViewModel> viewModel;
    std::weak_ptr<UICollectionView> collectionView;
    std::weak_ptr<UIScrollView> scrollView;
    std::weak_ptr<UIImageView> triangle;
    std::vector<std::string> dateList;
    std::vector<std::string> colorList;
    bool needReloadData = false;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVTodayFeaturesViewController> sharedSelf();
    void picksArrived(bool exchanged);
    void showLoadFailed();
    void setupUI();
    void buildDeck(double screenWidth, double screenHeight);
    void buildRuler(double screenWidth, double screenHeight);
    void heartFinished(NSIndexPath indexPath, bool succeeded, bool favoured);
    void openUploader(const std::shared_ptr<ZUVViedoInfo>& video);
    void shareVideo(const std::shared_ptr<ZUVViedoInfo>& video);
    void tintNavigationBar();
    std::shared_ptr<ZUVViedoInfo> videoAt(int64_t item) const;
    std::string cardPosition(int64_t item) const;
};

#pragma once
// The report page for a video: six reasons in a two-column grid (one can be
// chosen, none unchosen), a report button enabled once a reason is chosen,
// and the support account's contact line (a tap copies the number). The
// report goes to the server as "VideoReport"; on success the thank-you page
// is presented and this page leaves the stack under it, so closing the
// thank-you page shows the screen that opened the report.
//
// The support account comes from the setting `reportSupportQQ`; without it
// the line shows no number and a tap copies an empty text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UILabel.h"

class ZUVReportItem;

class ZUVReportController : public ZUVBaseViewController,
                            public UICollectionViewDataSource,
                            public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kTitle = "举报";
    static constexpr const char* kCellIdentifier = "_cellId_ZUVReportCell";
    static constexpr const char* kHeaderIdentifier = "UICollectionReusableView";
    static constexpr const char* kReportKey = "VideoReport";
    static constexpr const char* kSendingText = "正在举报...";
    static constexpr const char* kFailedText = "举报失败";
    static constexpr const char* kCopiedText = "复制成功";
    static constexpr const char* kContactPrefix = "Quavel小秘书QQ: ";
    static constexpr const char* kSupportSetting = "reportSupportQQ";
    static constexpr double kGridHeight = 200;
    static constexpr double kItemHeight = 55;
    static constexpr double kHeaderHeight = 10;

    static std::shared_ptr<ZUVReportController> create() { return createObject<ZUVReportController>(); }

    void viewDidLoad() override;

    // Must be set before the page shows.
    void setVidReport(int64_t vid) { vidReport_ = vid; }
    int64_t vidReport() const { return vidReport_; }

    const std::vector<std::shared_ptr<ZUVReportItem>>& arrayItems() const { return arrayItems_; }
    const std::shared_ptr<UICollectionView>& collectView() const { return collectView_; }
    const std::shared_ptr<UIButton>& buttonReport() const { return buttonReport_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }

    // Enables the report button exactly when a reason is chosen.
    void compareSelectType();
    // Sends the chosen reason; nothing without one.
    void reportClick();
    // Presents the thank-you page and takes this page off the stack.
    void reportSuccessHasReported(bool hasReported);
    // Copies the support account's number.
    void clickLabelDescGesture();

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    int64_t vidReport_ = 0;
    std::vector<std::shared_ptr<ZUVReportItem>> arrayItems_;
    std::shared_ptr<UICollectionView> collectView_;
    std::shared_ptr<UIButton> buttonReport_;
    std::shared_ptr<UILabel> labelDesc_;

    void configView();
    std::shared_ptr<ZUVReportItem> selectedItem() const;
    static std::string supportAccount();
};

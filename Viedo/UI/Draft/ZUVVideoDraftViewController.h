#pragma once
// The draft box: the drafts the upload task keeps, newest first. A tap on a
// row opens the publish form on that draft; a swipe deletes the draft and
// its video file; the play button on a cover previews the draft's video
// over a blurred copy of the screen. Any upload notification takes the
// navigation stack back to its root, so a publish started from here leaves
// the box. The list is read once, when the screen loads.
#include <memory>
#include <optional>
#include <vector>

#include "NSURL.h"

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Draft/ZUVDraftCell.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class SimpleVideoPlayer;
class UIImageView;
class UILabel;
class ZUVVideoDraftEntity;

class ZUVVideoDraftViewController : public ZUVBaseViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public ZUVDraftCellDelegate {
public:
    static constexpr const char* kTitle = "草稿箱";
    static constexpr const char* kEmptyText = "草稿箱是空的";

    static std::shared_ptr<ZUVVideoDraftViewController> create() {
        return createObject<ZUVVideoDraftViewController>();
    }
    ~ZUVVideoDraftViewController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Oldest first, as stored.
    const std::vector<std::shared_ptr<ZUVVideoDraftEntity>>& draftArr() const { return draftArr_; }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<UILabel> emptyLabel() const { return emptyLabel_.lock(); }
    std::shared_ptr<SimpleVideoPlayer> playerImageView() const { return playerImageView_.lock(); }
    std::shared_ptr<UIImageView> maskView() const { return maskView_.lock(); }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            NSIndexPath indexPath) override;

    bool implementsDraftCellDidTapToPreview() const override { return true; }
    void DraftCellDidTapToPreview(const std::shared_ptr<ZUVDraftCell>& cell) override;
    void cancelPreview();
    void hidePlayerPreview();
    void uploadHandler();
    void back();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVVideoDraftViewController> self();
    void initData();
    void configCustomNavigation();
    void buildMaskView();
    void buildPlayerView(const std::shared_ptr<ZUVDraftCell>& cell);
    // The draft shown in row `row` (newest first).
    std::shared_ptr<ZUVVideoDraftEntity> draftAtRow(int64_t row) const;

    std::vector<std::shared_ptr<ZUVVideoDraftEntity>> draftArr_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UILabel> emptyLabel_;
    bool navigationBarMade_ = false;
    std::optional<NSURL> previewUrl_;
    std::weak_ptr<ZUVDraftCell> previewCell_;
    CGRect originalFrame_{};
    std::weak_ptr<SimpleVideoPlayer> playerImageView_;
    std::weak_ptr<UIImageView> maskView_;
};

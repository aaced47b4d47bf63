#pragma once
// The publish form, the last screen of making a video: the cover over a
// blurred copy of it (a tap on the cover opens the cover chooser), a
// description of at most 120 characters, the category row with its chooser
// (a we-media account chooses a programme; "设为私密" makes the video
// private), the share row, and the two ways out: "发布并分享"/"发布" builds a
// draft and hands it to the upload task, "存草稿" keeps it in the draft box.
//
// Opened by the capture screen (setCaptured, setVideoCover, setUrl), the
// trim screen (setUrl, setVideoCover, setBkCover) and the draft box
// (setDraft). The chooser panel and its dimming layer live in the
// navigation controller's view so they cover the bar too; they leave with
// the form. Closing after publishing or keeping posts
// "ZUVPublishViewControllerWillDeallocNotification", on which the
// record-or-import container closes the recording stack. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "NSURL.h"
#include "UI/Publish/ZUVCategoryEntity.h"
#include "UI/Publish/ZUVPublishViewControllerCellDelegate.h"
#include "UI/Recording/ZUVSelectVideoCoverViewControllerDelegate.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UITextView.h"
#include "UITextViewDelegate.h"

class ZUVResult;
class ZUVVideoDraftEntity;

class ZUVPublishViewController : public ZUVVideoBaseViewController,
                                 public UITextViewDelegate,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public ZUVSelectVideoCoverViewControllerDelegate,
                                 public ZUVAlertDelegate,
                                 public ZUVPublishViewControllerCellDelegate {
public:
    static constexpr const char* kTitle = "发布";
    static constexpr const char* kPublishTitle = "发布";
    static constexpr const char* kPublishAndShareTitle = "发布并分享";
    static constexpr const char* kSaveDraftTitle = "存草稿";
    static constexpr const char* kSavedText = "成功保存到草稿箱";
    static constexpr const char* kPlaceholderText = "填写详细描述，有机会推荐到首页哦！";
    static constexpr const char* kSetCoverText = "设置封面";
    static constexpr const char* kEmptyDescriptionText = "视频描述不能为空";
    static constexpr const char* kMissingVideoText = "视频文件不存在";
    static constexpr const char* kUnAllowedMessage =
        "限制发视频中，已经为您保存到草稿箱。如有问题，请与官方人员联系。";
    static constexpr const char* kChooserTitle = "选择分类";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kOtherCategoryName = "其他分类";
    static constexpr const char* kPrivateCategoryName = "设为私密";
    static constexpr const char* kClosedNotification = "ZUVPublishViewControllerWillDeallocNotification";
    static constexpr std::size_t kDescriptionLimit = 120;
    static constexpr double kPanelHeight = 350;
    static constexpr double kPanelDuration = 0.25;
    static constexpr double kCloseAfterKeeping = 1.3;

    static std::shared_ptr<ZUVPublishViewController> create() { return createObject<ZUVPublishViewController>(); }
    ~ZUVPublishViewController() override;

    void viewDidLoad() override;
    void setupUI() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override;

    // --- What the opener sets ---
    bool captured() const { return captured_; }
    void setCaptured(bool captured) { captured_ = captured; }
    // Read: the blurred copy shown behind the cover. Written: the sharp
    // cover, which becomes smallVideoCover (the views are not refreshed).
    const UIImagePtr& videoCover() const { return videoCover_; }
    void setVideoCover(const UIImagePtr& cover);
    const UIImagePtr& smallVideoCover() const { return smallVideoCover_; }
    const std::optional<NSURL>& url() const { return url_; }
    void setUrl(const NSURL& url) { url_ = url; }
    // The album's thumbnail: the cover when no frame can be taken.
    const UIImagePtr& bkCover() const { return bkCover_; }
    void setBkCover(const UIImagePtr& cover) { bkCover_ = cover; }
    const std::shared_ptr<ZUVVideoDraftEntity>& draft() const { return draft_; }
    // Takes the draft's cover and its video's URL re-based onto this install.
    void setDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft);

    // --- Actions ---
    void shareAction();
    void saveToDrafts();
    void uploadCover();
    void dismissPublicVC();
    void backAction() override;
    // YES opens the chooser, NO closes it.
    void expandSelectCatogory(bool expand);
    void conformSelectCategory();
    // The draft of what the form holds now; null (with a toast) when the
    // video file is gone.
    std::shared_ptr<ZUVVideoDraftEntity> buildDraft();

    // --- Answers ---
    void didSelectedImage(ZUVSelectVideoCoverViewController& controller, const UIImagePtr& image) override;
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;
    void cellDidSelectButton(const std::vector<int64_t>& shareList) override;
    bool shouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                 const std::string& replacementText) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // Both tables: the form's (category row, share row) and the chooser's.
    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    // --- The category rows (ZUVPublishViewController+Category.cpp) ---
    void fetchCategoryInfo();
    void fetchWemediaProgramsInfo();
    // The rows of a reply's data (valid entries only), and the two rows a
    // normal account adds; marks the draft's row. Then confirms.
    void loadCategoryRows(const Json& data, bool programmes, uint64_t draftId);

    // --- What a person sees (tests read these) ---
    const std::shared_ptr<std::vector<int64_t>>& shareList() const { return shareList_; }
    const std::vector<std::shared_ptr<ZUVCategoryEntity>>& categoryList() const { return categoryList_; }
    const std::shared_ptr<ZUVCategoryEntity>& selectedCategory() const { return selectedCategory_; }
    const std::shared_ptr<ZUVCategoryEntity>& privateEntity() const { return privateEntity_; }
    std::shared_ptr<UITextView> comment() const { return comment_.lock(); }
    std::shared_ptr<UILabel> placeholder() const { return placeholder_.lock(); }
    std::shared_ptr<UILabel> characterCountLabel() const { return characterCountLabel_.lock(); }
    std::shared_ptr<UIImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<UIButton> smallImage() const { return smallImage_.lock(); }
    std::shared_ptr<UIButton> shareBtn() const { return shareBtn_.lock(); }
    std::shared_ptr<UIButton> saveDraftBtn() const { return saveDraftBtn_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<UIButton> triggleCategory() const { return triggleCategory_.lock(); }
    std::shared_ptr<UIView> categoryPadView() const { return categoryPadView_.lock(); }
    std::shared_ptr<UIView> maskView() const { return maskView_.lock(); }
    std::shared_ptr<UITableView> selectCategoryTableView() const { return selectCategoryTableView_.lock(); }
    std::shared_ptr<UIButton> confirmButton() const { return confirmButton_.lock(); }
    bool isChooserOpen() const { return chooserOpen_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPublishViewController> self();
    static bool isSmallScreen();
    static bool presentsOnSystemEight();
    void initData();
    void buildCategoryPanel();
    void placeCategoryPanel();
    void layoutForm();
    void generateVideoCover();
    void showCovers();
    void showHud(const std::string& text);
    void postClosed();

    bool captured_ = false;
    std::optional<NSURL> url_;
    UIImagePtr videoCover_;
    UIImagePtr smallVideoCover_;
    UIImagePtr bkCover_;
    std::shared_ptr<ZUVVideoDraftEntity> draft_;

    std::shared_ptr<std::vector<int64_t>> shareList_ = std::make_shared<std::vector<int64_t>>();
    std::vector<std::shared_ptr<ZUVCategoryEntity>> categoryList_;
    std::shared_ptr<ZUVCategoryEntity> selectedCategory_;
    std::shared_ptr<ZUVCategoryEntity> privateEntity_;
    bool chooserOpen_ = false;
    std::string confirmedTitle_ = kChooserTitle;

    std::weak_ptr<UITextView> comment_;
    std::weak_ptr<UILabel> placeholder_;
    std::weak_ptr<UILabel> characterCountLabel_;
    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UIButton> smallImage_;
    std::weak_ptr<UIButton> shareBtn_;
    std::weak_ptr<UIButton> saveDraftBtn_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIButton> triggleCategory_;
    std::weak_ptr<UIView> categoryPadView_;
    std::weak_ptr<UIView> maskView_;
    std::weak_ptr<UITableView> selectCategoryTableView_;
    std::weak_ptr<UIButton> confirmButton_;
};

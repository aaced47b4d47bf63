#pragma once
// The publish form. The form itself (description, category, privacy, share
// targets) comes with its own work: until then it is a plain screen titled
// "发布" that takes a draft and offers to publish it or keep it in the
// draft box as it is.
#include <memory>
#include <optional>

#include "Common/Base/ZUVBaseViewController.h"
#include "NSURL.h"
#include "UIImage.h"

class UIButton;
class ZUVVideoDraftEntity;

class ZUVPublishViewController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "发布";
    static constexpr const char* kPublishTitle = "发布";
    static constexpr const char* kSaveDraftTitle = "存草稿";

    static std::shared_ptr<ZUVPublishViewController> create() { return createObject<ZUVPublishViewController>(); }
    ~ZUVPublishViewController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    const std::shared_ptr<ZUVVideoDraftEntity>& draft() const { return draft_; }
    void setDraft(const std::shared_ptr<ZUVVideoDraftEntity>& draft) { draft_ = draft; }

    // What the recording screens hand over: whether the video was recorded
    // in the app (not imported), its cover and the file itself.
    bool captured() const { return captured_; }
    void setCaptured(bool captured) { captured_ = captured; }
    const UIImagePtr& videoCover() const { return videoCover_; }
    void setVideoCover(const UIImagePtr& cover) { videoCover_ = cover; }
    const std::optional<NSURL>& url() const { return url_; }
    void setUrl(const NSURL& url) { url_ = url; }
    // The album's thumbnail of an imported video: the cover when the
    // video's own first frame could not be read.
    const UIImagePtr& bkCover() const { return bkCover_; }
    void setBkCover(const UIImagePtr& cover) { bkCover_ = cover; }

    std::shared_ptr<UIButton> publishButton() const { return publishButton_.lock(); }
    std::shared_ptr<UIButton> saveDraftButton() const { return saveDraftButton_.lock(); }
    void publish();
    void saveDraft();
    // The upload began: the form leaves.
    void uploadFinishToBack();
    void back();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVVideoDraftEntity> draft_;
    bool captured_ = false;
    UIImagePtr videoCover_;
    UIImagePtr bkCover_;
    std::optional<NSURL> url_;
    std::weak_ptr<UIButton> publishButton_;
    std::weak_ptr<UIButton> saveDraftButton_;
};

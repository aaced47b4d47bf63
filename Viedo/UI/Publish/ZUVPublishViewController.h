#pragma once
// The publish form. The form itself (description, category, privacy, share
// targets) comes with its own work: until then it is a plain screen titled
// "发布" that takes a draft and offers to publish it or keep it in the
// draft box as it is.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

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
    std::weak_ptr<UIButton> publishButton_;
    std::weak_ptr<UIButton> saveDraftButton_;
};

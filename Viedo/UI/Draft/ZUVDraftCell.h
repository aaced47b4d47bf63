#pragma once
// One row of the draft box: the cover with a play button over it, the date,
// the duration and, for a draft whose upload failed, a red mark and a
// re-publish marker in place of the arrow.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUVDraftCell;
class ZUVVideoDraftEntity;

class ZUVDraftCellDelegate {
public:
    virtual ~ZUVDraftCellDelegate() = default;
    virtual bool implementsDraftCellDidTapToPreview() const { return false; }
    // The play button over the cover was tapped.
    virtual void DraftCellDidTapToPreview(const std::shared_ptr<ZUVDraftCell>& cell) { (void)cell; }
};

class ZUVDraftCell : public ZUVBaseCell {
public:
    static constexpr const char* kReuseIdentifier = "draftCellIdentifier";
    static constexpr const char* kFailureText = "发布失败";
    static constexpr const char* kRePublishTitle = "重新发布";
    static constexpr double kHeight = 80;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::shared_ptr<ZUVVideoDraftEntity>& draftEntity() const { return draftEntity_; }
    void setDraftEntity(const std::shared_ptr<ZUVVideoDraftEntity>& draft);
    std::shared_ptr<ZUVDraftCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVDraftCellDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<UIImageView> videoCover() const { return videoCover_.lock(); }
    std::shared_ptr<UIButton> previewButton() const { return previewButton_.lock(); }
    std::shared_ptr<UILabel> dateLabel() const { return dateLabel_.lock(); }
    std::shared_ptr<UILabel> durationLabel() const { return durationLabel_.lock(); }
    std::shared_ptr<UILabel> failureLabel() const { return failureLabel_.lock(); }
    std::shared_ptr<UIImageView> arrowView() const { return arrowView_.lock(); }
    std::shared_ptr<UIButton> rePublishBtn() const { return rePublishBtn_.lock(); }

    // "时长%02ld:%02ld" of a duration in seconds.
    static std::string durationText(int64_t seconds);

    void previewHandler();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVVideoDraftEntity> draftEntity_;
    std::weak_ptr<ZUVDraftCellDelegate> delegate_;
    std::weak_ptr<UIImageView> videoCover_;
    std::weak_ptr<UIButton> previewButton_;
    std::weak_ptr<UILabel> dateLabel_;
    std::weak_ptr<UILabel> durationLabel_;
    std::weak_ptr<UILabel> failureLabel_;
    std::weak_ptr<UIImageView> arrowView_;
    std::weak_ptr<UIButton> rePublishBtn_;
};

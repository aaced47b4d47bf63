#pragma once
// The thin strip over the follow tab's feed while an upload runs or after
// it ended: the cover, a status text, a progress line along the bottom edge
// and, by type, a close button or a delete and a retry button. It only
// displays; its host feeds it from the upload task and attaches the
// buttons' actions.
#include <cstdint>
#include <memory>

#include "UIView.h"

class UIButton;
class UIImageView;
class UILabel;
class UIProgressView;

enum ZUVUploadViewType : uint64_t {
    ZUVUploadViewTypeUploading = 0,
    ZUVUploadViewTypeSucceeded = 1,
    ZUVUploadViewTypeFailed = 2,
};

class ZUVUploadView : public UIView {
public:
    static constexpr const char* kUploadingText = "正在上传中";
    static constexpr const char* kSucceededText = "上传成功";
    static constexpr const char* kFailedText = "上传失败";
    static constexpr double kHeight = 50;

    static std::shared_ptr<ZUVUploadView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVUploadView>([&](ZUVUploadView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    uint64_t type() const { return type_; }
    // Any value other than 1 and 2 shows as uploading.
    void setType(uint64_t type);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIButton>& buttonPlay() const { return buttonPlay_; }
    const std::shared_ptr<UILabel>& labelStatus() const { return labelStatus_; }
    const std::shared_ptr<UIView>& viewLine() const { return viewLine_; }
    const std::shared_ptr<UIButton>& buttonClose() const { return buttonClose_; }
    const std::shared_ptr<UIButton>& buttonDelete() const { return buttonDelete_; }
    const std::shared_ptr<UIButton>& buttonRefresh() const { return buttonRefresh_; }
    const std::shared_ptr<UIProgressView>& progressViewBg() const { return progressViewBg_; }
    const std::shared_ptr<UIProgressView>& progressView() const { return progressView_; }

private:
    uint64_t type_ = ZUVUploadViewTypeUploading;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIButton> buttonPlay_;
    std::shared_ptr<UILabel> labelStatus_;
    std::shared_ptr<UIView> viewLine_;
    std::shared_ptr<UIButton> buttonClose_;
    std::shared_ptr<UIButton> buttonDelete_;
    std::shared_ptr<UIButton> buttonRefresh_;
    std::shared_ptr<UIProgressView> progressViewBg_;
    std::shared_ptr<UIProgressView> progressView_;
};

#pragma once
// The strip above the follow feed that follows the user's own upload: the
// cover, a status line, a progress line along the bottom and, by type, a
// close button (done) or delete and retry (failed). It only displays; the
// dynamics page places it, wires the buttons and feeds it from the upload
// task.
#include <cstdint>
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIProgressView.h"
#include "UIView.h"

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
    static constexpr uint32_t kUploadingTint = 0x39C79A;
    static constexpr uint32_t kFailedTint = 0xE6453C;

    static std::shared_ptr<ZUVUploadView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    uint64_t type() const { return type_; }
    // Any value but 1 and 2 shows as uploading.
    void setType(uint64_t type);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIButton>& buttonPlay() const { return buttonPlay_; }
    const std::shared_ptr<UILabel>& labelStatus() const { return labelStatus_; }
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

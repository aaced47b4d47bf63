#pragma once
// The thank-you page after a report, presented as the root of a navigation
// controller of its own: a picture and a line that says whether this was
// the viewer's first report of the video. "完成" dismisses it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVReportSuccessController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "感谢举报";
    static constexpr const char* kFirstReportText = "举报成功,感谢您的支持!";
    static constexpr const char* kReportedBeforeText = "您之前已经举报过,感谢您的支持!";

    static std::shared_ptr<ZUVReportSuccessController> create() {
        return createObject<ZUVReportSuccessController>();
    }

    void viewDidLoad() override;

    // Set before the view loads.
    void setHasReported(bool hasReported) { hasReported_ = hasReported; }
    bool hasReported() const { return hasReported_; }

    // "完成": dismisses the presented navigation controller, animated.
    void doneClick();

    const std::shared_ptr<UILabel>& labelThanks() const { return labelThanks_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool hasReported_ = false;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> labelThanks_;
};

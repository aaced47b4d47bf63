#pragma once
// The download centre's first-visit tip: "已下载的视频可以在相册里找到" with
// a close mark at the right. The text takes its taps and does nothing; a
// tap on the close mark selects the row, which the centre then removes. It ignores the centre's edit-mode calls.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"

class UIButton;
class UIImageView;

class ZUVDownloadTitleCell : public ZUVBaseCell {
public:
    static constexpr double kHeight = 40;
    static constexpr const char* kTipText = "已下载的视频可以在相册里找到";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void resetPosition(bool editing) { (void)editing; }
    void editAnimation(bool editing) { (void)editing; }

    std::shared_ptr<UIButton> tipButton() const { return tipButton_.lock(); }
    std::shared_ptr<UIImageView> closeMark() const { return closeMark_.lock(); }
    // Never set: the tip has no select mark.
    std::shared_ptr<UIButton> selectButton;

private:
    std::weak_ptr<UIButton> tipButton_;
    std::weak_ptr<UIImageView> closeMark_;
};

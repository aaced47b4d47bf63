#pragma once
// The row of my centre: icon, title, an accessory text before a right
// arrow, and the downloads row's two marks, a moving "downloading"
// indicator pinned to the accessory text's right edge and a red dot.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVPersonalBasicCell : public ZUVBaseCell {
public:
    static constexpr const char* kIdentifier = "PersonalBasicCell";

    static std::shared_ptr<ZUVPersonalBasicCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);
    static double heightForCell() { return 48; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Hides the indicator, the dot and the title's badge; the accessory
    // text becomes " ".
    void prepareForReuse() override;

    const std::shared_ptr<UIImageView>& itemIcon() const { return itemIcon_; }
    const std::shared_ptr<UILabel>& itemTitle() const { return itemTitle_; }
    const std::shared_ptr<UIImageView>& accessoryImageView() const { return accessoryImageView_; }
    const std::shared_ptr<UILabel>& accessoryLabel() const { return accessoryLabel_; }
    std::shared_ptr<UIImageView> downloadingIndicator() const { return downloadingIndicator_.lock(); }
    const UIViewPtr& topLine() const { return topLine_; }
    const UIViewPtr& bottomLine() const { return bottomLine_; }
    UIViewPtr dotView() const { return dotView_.lock(); }

private:
    std::shared_ptr<UIImageView> itemIcon_;
    std::shared_ptr<UILabel> itemTitle_;
    std::shared_ptr<UIImageView> accessoryImageView_;
    std::shared_ptr<UILabel> accessoryLabel_;
    // The content view keeps these two.
    std::weak_ptr<UIImageView> downloadingIndicator_;
    std::weak_ptr<UIView> dotView_;
    UIViewPtr topLine_;
    UIViewPtr bottomLine_;
};

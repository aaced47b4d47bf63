#pragma once
// The topic page's first row: the topic's description, centred when it fits
// on one line, over a light band that separates it from the videos.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVHomeTopicModel;

class ZUVThemeCarouselCell : public ZUVBaseCell {
public:
    static constexpr const char* kIdentifier = "_cellId_ZUVThemeCarouselCell";
    // A description at most this high (or one line of its font, when that
    // is higher) is centred.
    static constexpr double kOneLineHeight = 20;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Anything but a topic record is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVHomeTopicModel>& item() const { return item_; }

    const std::shared_ptr<UILabel>& labelThemeDesc() const { return labelThemeDesc_; }
    const UIViewPtr& bottomView() const { return bottomView_; }

private:
    std::shared_ptr<ZUVHomeTopicModel> item_;
    std::shared_ptr<UILabel> labelThemeDesc_;
    UIViewPtr bottomView_;
};

#pragma once
// The full-width table row that shows one video in the list feeds: the
// uploader strip, the cover with its play mark, the description and the
// action bar. Inline-play lists put the shared player over `imageViewViedo`.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "NSObject.h"
#include "UIImageView.h"

class ZUVViedoInfo;

class ZUVFollowViedoCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Anything but a video record is ignored and the row keeps what it shows.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }

    // The cover; the shared player is placed over it, inside its superview.
    const std::shared_ptr<UIImageView>& imageViewViedo() const { return imageViewViedo_; }

private:
    std::shared_ptr<ZUVViedoInfo> item_;
    std::shared_ptr<UIImageView> imageViewViedo_;
};

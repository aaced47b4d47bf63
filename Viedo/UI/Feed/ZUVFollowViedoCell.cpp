#include "UI/Feed/ZUVFollowViedoCell.h"

#include "DataCenter/Model/ZUVViedoInfo.h"

bool ZUVFollowViedoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    imageViewViedo_ = UIImageView::create();
    contentView()->addSubview(imageViewViedo_);
    return true;
}

void ZUVFollowViedoCell::setItem(const NSObjectPtr& item) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(item);
    if (!video) return;
    item_ = std::move(video);
}

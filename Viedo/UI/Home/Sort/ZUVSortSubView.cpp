/*
 * Builds a centred icon with a name below it and fills both from a category item. The views are
 * made once in initWithFrame, and setItem may then be called again and again on the same view.
 * Items that cannot be sorted take a bundled picture chosen by vtid, the others load theirs from
 * the item's address.
 */
#include "UI/Home/Sort/ZUVSortSubView.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"

std::shared_ptr<ZUVSortSubView> ZUVSortSubView::create(CGRect frame) {
    return createObject<ZUVSortSubView>([&](ZUVSortSubView& view) { return view.initWithFrame(frame); });
}

bool ZUVSortSubView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    imageView_ = UIImageView::create();
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
    // The icon fills 22 to 52 points from the top, while the name hangs from the bottom edge, so
    // the gap between them follows the view's height.
    imageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kIconSize, kIconSize));
        make.top.equalTo(self).offset(kIconTop);
        make.centerX.equalTo(self);
    });

    labelItem_ = UILabel::create();
    labelItem_->setFont(MakeSystemFont(kNameFontSize));
    labelItem_->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    labelItem_->setTextAlignment(NSTextAlignmentCenter);
    // The name spans the full width and shrinks its font rather than being cut short.
    labelItem_->setAdjustsFontSizeToFitWidth(true);
    addSubview(labelItem_);
    labelItem_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self);
        make.right.equalTo(self);
        make.bottom.equalTo(self).offset(-kNameBottomInset);
    });
    return true;
}

// A null answer is valid: setItem then shows no picture for that item.
const char* ZUVSortSubView::fixedImageName(int64_t vtid) {
    if (vtid == 0) return "type_tuijian";
    if (vtid == ZUVBarItem::kLiveVtid) return "type_live";
    return nullptr;
}

// Null leaves the former item, picture and name all in place, so item() still matches what is
// shown.
void ZUVSortSubView::setItem(const std::shared_ptr<ZUVBarItem>& item) {
    if (!item) return;
    item_ = item;
    if (item->isCannotSort) {
        // Through the loader all the same, so a load still running for the
        // reused view cannot land on it later.
        const char* name = fixedImageName(item->vtid);
        UIImageView_ImageLoading::setImageWithURL(imageView_, std::nullopt, name ? UIImage::imageNamed(name) : nullptr);
    } else {
        UIImageView_RetryLoad::loadImageWithURL_Retry(imageView_, NSURL_Encode::URLWithEncodeString(item->imgIconUrl),
                                                      nullptr, ImageLoaderOptionRefreshCached);
    }
    labelItem_->setText(item->name);
}

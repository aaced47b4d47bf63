/*
 * Lays out and fills one topic picture. initWithFrame builds the fixed parts once: the picture in
 * the content view, the shade inside the picture, and the name label added last so that it draws
 * on top. setTopic then changes only the image and the text, so a reused cell needs no new layout.
 */
#include "UI/Home/Recommend/ZUVHorizontalViewCell.h"

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"

std::shared_ptr<ZUVHorizontalViewCell> ZUVHorizontalViewCell::create(CGRect frame) {
    return createObject<ZUVHorizontalViewCell>([&](ZUVHorizontalViewCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVHorizontalViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    const UIViewPtr& content = contentView();
    setBackgroundColor(UIColor::clearColor());

    imageView = UIImageView::create();
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill can draw past the view's edges; clipping cuts that off and also makes the
    // rounded corners apply to the image.
    imageView->setClipsToBounds(true);
    imageView->layer()->setCornerRadius(3);
    imageView->layer()->setBorderWidth(0.5);
    imageView->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    content->addSubview(imageView);
    imageView->mas_makeConstraints([&](ConstraintMaker& make) {
        // Three points on each side leave a gap of six between the pictures of touching cells,
        // without any spacing in the layout.
        make.edges.equalTo(content).insets(UIEdgeInsetsMake(0, 3, 0, 3));
    });

    viewMask = UIImageView::create();
    viewMask->setImage(UIImage::imageNamed("theme_mask"));
    viewMask->setContentMode(UIViewContentModeScaleAspectFill);
    // A child of the picture, so the shade is clipped by the same rounded corners.
    imageView->addSubview(viewMask);
    viewMask->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(imageView);
        make.height.equalTo(25);
    });

    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(14));
    labelDesc->setTextColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    labelDesc->setTextAlignment(NSTextAlignmentLeft);
    content->addSubview(labelDesc);
    labelDesc->mas_makeConstraints([&](ConstraintMaker& make) {
        // The picture starts 3 in from the cell's edge, so 13 puts the name 10 inside the picture.
        make.left.equalTo(content).offset(13);
        make.right.equalTo(content).offset(-13);
        make.bottom.equalTo(content).offset(-6);
    });
    return true;
}

void ZUVHorizontalViewCell::setTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic) {
    // A null topic changes nothing: the cell goes on showing whatever it held before.
    if (!topic) return;
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageView, NSURL_Encode::URLWithEncodeString(topic->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    labelDesc->setText(NSNull_m::replaceNull(topic->name, ""));
}

/*
 * Builds a scroll view holding one picture and re-frames both for each table offset it is given. A
 * positive offset moves the scroll view down inside the header and clips it there; zero or a
 * negative one stretches it above the header with clipping off. The picture's height constraint is
 * then raised to cover the result, so the frame has to be set before the constraint is updated.
 */
#include "Common/Layout/UITableViewScaleView.h"

#include <algorithm>
#include <cmath>

#include "ConstraintMaker.h"

std::shared_ptr<UITableViewScaleView> UITableViewScaleView::create(CGSize size, const UIImagePtr& image,
                                                                   double heightMore) {
    return createObject<UITableViewScaleView>(
        [&](UITableViewScaleView& view) { return view.initWithCGSize(size, image, heightMore); });
}

bool UITableViewScaleView::initWithCGSize(CGSize size, const UIImagePtr& image, double heightMore) {
    if (!UIView::initWithFrame(CGRectMake(0, 0, size.width, size.height))) return false;
    image_ = image;
    moreHeight_ = std::max(heightMore, 0.0);
    viewConfig();
    return true;
}

void UITableViewScaleView::viewConfig() {
    CGSize size = bounds().size;
    backScrollView_ = UIScrollView::create(bounds());
    backScrollView_->setPagingEnabled(true);
    backScrollView_->scrollsToTop = false;

    imageView_ = UIImageView::create();
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setImage(image_);
    backScrollView_->addSubview(imageView_);
    // The height set here is the constraint that headerViewForScrollViewOffset later updates,
    // while left, top and width stay as they are.
    imageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(backScrollView_).offset(0);
        make.top.equalTo(backScrollView_).offset(0);
        make.width.equalTo(size.width);
        make.height.equalTo(size.height + moreHeight_);
    });
    addSubview(backScrollView_);
    // Offset zero takes the pull branch with a pull of 0, which gives the resting frame.
    headerViewForScrollViewOffset(CGPointZero);
}

void UITableViewScaleView::headerViewForScrollViewOffset(CGPoint offset) {
    double y = offset.y;
    CGRect header = frame();
    CGRect back = backScrollView_->frame();
    double heightBefore = back.size.height;
    if (y > 0) {
        // At an offset of 100 the scroll view sits about 80 points down in the header, so on
        // screen the picture rises only about 20 while the rows rise 100.
        back.origin.y = std::max(static_cast<double>(kDriftRate) * y, 0.0);
        backScrollView_->setFrame(back);
        setClipsToBounds(true);
    } else {
        // The top goes up and the height grows by the same amount, so the bottom edge holds still:
        // a header 200 high at y 0, pulled by 50, gives y -50 and height 250.
        double pulled = std::fabs(y);
        backScrollView_->setFrame(CGRectMake(header.origin.x, header.origin.y - pulled, header.size.width,
                                             header.size.height + pulled));
        setClipsToBounds(false);
    }
    // The picture fills the scroll view as it is now: sized from the
    // height before the move alone, it would trail a pull by one step and
    // leave a strip of the table under the picture.
    double pictureHeight =
        std::max({header.size.height + moreHeight_, heightBefore, backScrollView_->frame().size.height});
    imageView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(pictureHeight); });
    // Applies the new height now, so the picture changes together with the frame.
    backScrollView_->layoutIfNeeded();
}

void UITableViewScaleView::updateScaleViewShow() {
    backScrollView_->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
}

/*
 * Lets the user pick a cover by dragging a box along a strip of stills. Loading creates the view
 * model, builds the views and then starts the stills; each delivery replaces the controller's copy
 * of the list and refreshes the preview and strip. A pan turns the finger's position into an index
 * in that copy, and the still found there goes to the preview, the box and the delegate. The view
 * tree owns the views, and the members are weak pointers that later calls lock first.
 */
#include "UI/Recording/ZUVSelectVideoCoverViewController.h"

#include <cmath>

#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UIApplication.h"
#include "UIFont.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIPanGestureRecognizer.h"
#include "UIScreen.h"

bool ZUVSelectVideoCoverViewController::isSmallScreen() { return UIScreen::mainScreen()->bounds().size.height <= 480; }

bool ZUVSelectVideoCoverViewController::prefersStatusBarHidden() const { return isSmallScreen(); }

void ZUVSelectVideoCoverViewController::viewDidLoad() {
    // The base's own set-up (its back button) is left out: "完成" is the way back.
    ZUVBaseViewController::viewDidLoad();
    viewModel_ = ZUVSelectVideoCoverVideoViewModel::createWithAsset(AVAsset::assetWithURL(videoUrl.value_or(NSURL())));
    viewModel_->thumbnailsCount = ZUVSelectVideoCoverVideoViewModel::kThumbnailsCount;
    // Must be set before setupUI(), which makes one tile per count: 10 tiles of 45 points are 450
    // wide, 30 are 1350.
    imagesCount_ = ZUVCommonDefine::isPad() ? 30 : 10;
    if (isSmallScreen()) UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
    setupUI();
    std::weak_ptr<ZUVSelectVideoCoverViewController> weakSelf =
        std::static_pointer_cast<ZUVSelectVideoCoverViewController>(shared_from_this());
    // Started after setupUI() so the preview and tiles exist when the first still arrives.
    viewModel_->generateImages([weakSelf](const std::vector<UIImagePtr>& images) {
        if (auto self = weakSelf.lock()) self->showImages(images);
    });
}

void ZUVSelectVideoCoverViewController::viewDidDisappear(bool animated) {
    ZUVVideoBaseViewController::viewDidDisappear(animated);
    // Undoes the hiding done in viewDidLoad() under the same size test, as the setting belongs to
    // the whole application.
    if (isSmallScreen()) UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
}

void ZUVSelectVideoCoverViewController::setupUI() {
    view()->setBackgroundColor(UIColor::colorWithRed(25 / 255.0, 25 / 255.0, 25 / 255.0, 1));
    buildTitleView(kTitle);
    if (auto navigation = navigationController())
        if (auto pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(false);
    navigationItem()->setHidesBackButton(true);
    buildRightItem(std::string("完成"), nullptr, "completeSelect:");

    const CGRect bounds = view()->bounds();
    const double width = bounds.size.width;
    auto preview = UIImageView::create(CGRectMake(0, 0, width, width));
    preview->setContentMode(UIViewContentModeScaleAspectFill);
    preview->setClipsToBounds(true);
    view()->addSubview(preview);
    imageView_ = preview;

    auto container = UIView::create(CGRectMake(0, width, width, std::max(0.0, bounds.size.height - width)));
    container->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    view()->addSubview(container);
    container_ = container;
    // Centres the strip in the space under the square preview: a 320 x 568 view leaves 248, so the
    // strip starts at 101.5.
    const double stripTop = (container->frame().size.height - kSide) / 2;

    auto strip = UIView::create(CGRectMake(0, stripTop, width, kSide));
    for (int i = 0; i < imagesCount_; ++i) {
        auto small = UIImageView::create(CGRectMake(kSide * i, 0, kSide, kSide));
        small->setContentMode(UIViewContentModeScaleAspectFill);
        small->setClipsToBounds(true);
        small->setUserInteractionEnabled(false);
        // Tags start at 1 because 0 is the default tag, which the strip itself carries;
        // showImages() looks the tiles up by these numbers.
        small->setTag(i + 1);
        strip->addSubview(small);
    }
    container->addSubview(strip);
    selectImageView_ = strip;

    // Added after the strip and before the box, so it darkens the tiles but not the box.
    auto dim = UIView::create(strip->frame());
    dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    container->addSubview(dim);

    auto hint = UILabel::create(CGRectMake(0, stripTop - 15 - 14, width, 14));
    hint->setFont(UIFont::systemFontOfSize(14));
    hint->setTextColor(UIColor::colorWithRed(130 / 255.0, 130 / 255.0, 130 / 255.0, 1));
    hint->setTextAlignment(NSTextAlignmentCenter);
    hint->setText(kHint);
    container->addSubview(hint);

    auto box = UIImageView::create(CGRectMake(0, stripTop, kSide, kSide));
    box->layer()->setBorderWidth(3);
    box->layer()->setBorderColor(UIColor::whiteColor());
    box->setContentMode(UIViewContentModeScaleAspectFill);
    box->setClipsToBounds(true);
    box->setBackgroundColor(UIColor::clearColor());
    box->setUserInteractionEnabled(true);
    box->addGestureRecognizer(UIPanGestureRecognizer::create(shared_from_this(), "handlePan:"));
    container->addSubview(box);
    box_ = box;
}

void ZUVSelectVideoCoverViewController::showImages(const std::vector<UIImagePtr>& images) {
    // A copy: a drag reads the list the latest delivery left.
    images_ = images;
    if (images_.empty()) return;
    if (auto preview = imageView()) preview->setImage(images_.front());
    auto strip = selectImageView();
    if (!strip) return;
    // Stills arrive one at a time, so tiles past the end of the list stay empty for now. With 10
    // tiles only stills 0 to 9 are shown here, though the box can reach the others.
    for (int k = 0; k < imagesCount_ && k < int(images_.size()); ++k)
        if (auto small = std::dynamic_pointer_cast<UIImageView>(strip->viewWithTag(k + 1))) small->setImage(images_[k]);
}

void ZUVSelectVideoCoverViewController::handlePan(const NSObjectPtr& sender) {
    auto pan = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!pan) return;
    // Measured in the controller's view, not in the box, because the box itself moves during the
    // drag.
    moveBoxTo(pan->locationInView(view()).x);
}

void ZUVSelectVideoCoverViewController::moveBoxTo(double x) {
    const double W = UIScreen::mainScreen()->bounds().size.width;
    // Keeps the box on the screen: at a width of 320 an x above 24.5 and up to 297.5 is accepted,
    // and other touches leave it where it was.
    if (x + 22.5 > W || x - 24.5 <= 0) return;
    auto box = this->box();
    auto strip = selectImageView();
    if (!box || !strip) return;
    box->setFrame(CGRectMake(x - 22, strip->frame().origin.y, kSide, kSide));
    const int count = viewModel_->thumbnailsCount;
    // The box's left edge travels W - 45 points, split into `count` equal steps. At a width of 320
    // a step is about 9.17, so x = 160 puts the edge at 138 and gives index 15.
    const int index = static_cast<int>(std::trunc(box->frame().origin.x / ((W - kSide) / count)));
    // The box has already moved by now, so it follows the finger even while fewer than `count`
    // stills have arrived; only the choice is held back.
    if (index < 0 || index >= count || int(images_.size()) < count) return;
    if (auto preview = imageView()) preview->setImage(images_[index]);
    box->setImage(images_[index]);
    if (auto target = delegate.lock()) target->didSelectedImage(*this, box->image());
}

void ZUVSelectVideoCoverViewController::completeSelect(const NSObjectPtr&) {
    // Nothing is handed over here, since each accepted drag has already told the delegate.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

bool ZUVSelectVideoCoverViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The keys must match the action strings given in setupUI(); other names go on to the base
    // class.
    static const ActionTable<ZUVSelectVideoCoverViewController> actions{
        {"handlePan:", &ZUVSelectVideoCoverViewController::handlePan},
        {"completeSelect:", &ZUVSelectVideoCoverViewController::completeSelect},
    };
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}

#include "UI/Player/Pay/ZUVPlayPayingView.h"

std::shared_ptr<ZUVPlayPayingView> ZUVPlayPayingView::create(CGRect frame) {
    return createObject<ZUVPlayPayingView>([&](ZUVPlayPayingView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayPayingView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    contentView_ = UIView::create(bounds());
    addSubview(contentView_);
    contentViewLoad_ = UIView::create(bounds());
    contentView_->addSubview(contentViewLoad_);
    imageViewLoad_ = UIImageView::create();
    contentViewLoad_->addSubview(imageViewLoad_);
    labelDesc_ = UILabel::create();
    contentViewLoad_->addSubview(labelDesc_);
    return true;
}

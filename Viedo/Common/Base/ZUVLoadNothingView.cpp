/*
 * Stacks a picture and a default line of text through the shared placeholder layout, picture first
 * because the text is constrained to its bottom edge, and registers no action.
 */
#include "Common/Base/ZUVLoadNothingView.h"

#include "Common/Base/ZUVPlaceholderLayout.h"

std::shared_ptr<ZUVLoadNothingView> ZUVLoadNothingView::create(CGRect frame) {
    return createObject<ZUVLoadNothingView>([&](ZUVLoadNothingView& view) { return view.initWithFrame(frame); });
}

bool ZUVLoadNothingView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    imageView = ZUVPlaceholderLayout::addPicture(self, "holder_noinfo", 145);
    labelDesc = ZUVPlaceholderLayout::addText(self, imageView);
    labelDesc->setText("暂无信息");
    return true;
}

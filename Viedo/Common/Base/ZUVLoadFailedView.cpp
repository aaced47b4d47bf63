/*
 * Sets up a fixed network-failed placeholder whose texts need no configuring after creation. A tap
 * on the button is looked up by name in lookupAction and reaches clickButtonAgain, which runs the
 * block the screen has set, or does nothing without one.
 */
#include "Common/Base/ZUVLoadFailedView.h"

#include "Common/Base/ZUVPlaceholderLayout.h"

std::shared_ptr<ZUVLoadFailedView> ZUVLoadFailedView::create(CGRect frame) {
    return createObject<ZUVLoadFailedView>([&](ZUVLoadFailedView& view) { return view.initWithFrame(frame); });
}

bool ZUVLoadFailedView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    imageView = ZUVPlaceholderLayout::addPicture(self, "holder_netfailed", 145);
    labelDesc = ZUVPlaceholderLayout::addText(self, imageView);
    labelDesc->setText("找不到网络呢(T＿T)");
    // Keeps the button's default title from addButton; the action name must match the key in
    // lookupAction.
    buttonAgain = ZUVPlaceholderLayout::addButton(self, labelDesc, "clickButtonAgain");
    return true;
}

bool ZUVLoadFailedView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVLoadFailedView> actions{{"clickButtonAgain", &ZUVLoadFailedView::clickButtonAgain}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVLoadFailedView::clickButtonAgain() {
    // A copy: the block may replace itself while it runs.
    auto block = blockAgainEvent;
    if (block) block();
}

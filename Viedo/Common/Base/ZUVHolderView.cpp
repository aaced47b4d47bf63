/*
 * Builds one stack of picture, text and button, then moves between states by rewriting those same
 * three views. The factories for the separate states go through made, which creates the view and
 * runs one config method on it. Each config method calls show for the picture and text, then
 * either showButton or hides the button. A tap is resolved by name in lookupAction and ends in
 * clickButtonAction, which runs the screen's block. The config methods use the subviews without a
 * null check, so initWithFrame has to succeed first.
 */
#include "Common/Base/ZUVHolderView.h"

#include "Common/Base/ZUVPlaceholderLayout.h"
#include "DataCenter/Helpers/NSNull+m.h"

std::shared_ptr<ZUVHolderView> ZUVHolderView::create(CGRect frame) {
    return createObject<ZUVHolderView>([&](ZUVHolderView& view) { return view.initWithFrame(frame); });
}

bool ZUVHolderView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    // The order matters: the text is constrained to the bottom of the picture and the button to
    // the bottom of the text, so the upper view must exist first.
    imageView = ZUVPlaceholderLayout::addPicture(self, "holder_netfailed", 140);
    labelDesc = ZUVPlaceholderLayout::addText(self, imageView);
    buttonClick = ZUVPlaceholderLayout::addButton(self, labelDesc, "clickButtonAction");
    return true;
}

bool ZUVHolderView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key has to equal the action name given to addButton; names not listed here go on to
    // UIView.
    static const ActionTable<ZUVHolderView> actions{{"clickButtonAction", &ZUVHolderView::clickButtonAction}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::made(CGRect frame, const std::function<void(ZUVHolderView&)>& configure) {
    auto view = create(frame);
    // A failed creation skips the configuration and is passed on as null.
    if (view) configure(*view);
    return view;
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::holderViewNoFollowWithFrame(CGRect frame) {
    return made(frame, [](ZUVHolderView& view) { view.configHodlerViewNoFollow(); });
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::holderViewNoLoginWithFrame(CGRect frame) {
    return made(frame, [](ZUVHolderView& view) { view.configHodlerViewNoLogin(); });
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::holderViewNoInfoNotificationWithFrame(CGRect frame) {
    return made(frame, [](ZUVHolderView& view) { view.configHodlerViewNoInfoTitle(std::nullopt); });
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::holderViewNoInfoWithFrame(CGRect frame,
                                                                      const std::optional<std::string>& title) {
    return made(frame, [&](ZUVHolderView& view) { view.configHodlerViewNoInfoTitle(title); });
}

std::shared_ptr<ZUVHolderView> ZUVHolderView::holderViewNetFailedWithFrame(CGRect frame) {
    return made(frame, [](ZUVHolderView& view) { view.configHodlerViewNetFailed(); });
}

void ZUVHolderView::configHodlerViewNoFollow() {
    show("holder_other", "还没有关注任何人");
    showButton("马上去关注");
}

void ZUVHolderView::configHodlerViewNoLogin() {
    show("holder_other", "您还未登录哦");
    showButton("登 录");
}

void ZUVHolderView::configHodlerViewNoInfoTitle(const std::optional<std::string>& title) {
    show("holder_noinfo", NSNull_m::replaceNull(title, "暂无信息"));
    // The same view can be switched here from a state with a button, so the button is hidden
    // explicitly; showButton brings it back.
    buttonClick->setHidden(true);
}

void ZUVHolderView::configHodlerViewNetFailed() {
    show("holder_netfailed", "找不到网络呢(T＿T)");
    showButton("点击重试");
}

void ZUVHolderView::clickButtonAction() {
    // A copy: the block may replace itself while it runs.
    auto block = blockButtonEvent;
    if (block) block();
}

void ZUVHolderView::show(const std::string& imageName, const std::string& text) {
    imageView->setImage(UIImage::imageNamed(imageName));
    labelDesc->setText(text);
}

void ZUVHolderView::showButton(const std::string& title) {
    buttonClick->setTitle(title, UIControlStateNormal);
    buttonClick->setHidden(false);
}

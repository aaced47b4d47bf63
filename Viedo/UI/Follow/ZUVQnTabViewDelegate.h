#pragma once
#include <memory>

class UIScrollView;
class ZUVQnTabView;

// What a centre's tab view tells its owner. Every message is optional.
class ZUVQnTabViewDelegate {
public:
    virtual ~ZUVQnTabViewDelegate() = default;
    // A page's load-more footer fired.
    virtual void loadMoreDataByTabView(ZUVQnTabView& tabView) { (void)tabView; }
    // The reward row was tapped.
    virtual void clickedGotoDuobaoHome() {}
    // A horizontal drag of the pager began / the pager settled (only while
    // the reward row is switched on).
    virtual void tabViewScrollHorizen(const std::shared_ptr<UIScrollView>& pager) { (void)pager; }
    virtual void tabViewScrollHorizen_End(const std::shared_ptr<UIScrollView>& pager) { (void)pager; }
};

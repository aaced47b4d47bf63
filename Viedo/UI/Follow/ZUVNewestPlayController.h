#pragma once
// The full-screen pager of a suggested person's videos, laid over the whole
// tab bar by the suggested users page. Until its pages are built it shows
// nothing and asks to close as soon as it has its videos.
#include <functional>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVNewestPersonInfo;
class ZUVViedoInfo;

class ZUVNewestPlayController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVNewestPlayController> create() { return createObject<ZUVNewestPlayController>(); }

    void setPersonInfo(std::shared_ptr<ZUVNewestPersonInfo> info) { personInfo_ = std::move(info); }
    const std::shared_ptr<ZUVNewestPersonInfo>& personInfo() const { return personInfo_; }
    void setRoute(const std::string& value) { route = value; }
    // The videos to page through and the one to open on.
    void configItems(std::vector<std::shared_ptr<ZUVViedoInfo>> items, std::shared_ptr<ZUVViedoInfo> selectItem);
    const std::vector<std::shared_ptr<ZUVViedoInfo>>& items() const { return items_; }
    // Run when the pager wants to go away; the opener removes it.
    void setClickClosePlayAction(std::function<void()> action) { clickClosePlayAction_ = std::move(action); }

private:
    std::shared_ptr<ZUVNewestPersonInfo> personInfo_;
    std::vector<std::shared_ptr<ZUVViedoInfo>> items_;
    std::shared_ptr<ZUVViedoInfo> selectItem_;
    std::function<void()> clickClosePlayAction_;
};

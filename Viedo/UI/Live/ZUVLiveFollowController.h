#pragma once
// "关注的主播": the live partner's anchors the signed-in user follows, 100 a
// page, anchors on air first. A row opens the anchor's room through the
// router; its buttons follow or unfollow. The opener sets `route` and
// `blockRequestList` (which hears the list after every first page holding
// anchors and every row move), then pushes the page.
#include <functional>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVLiveFollowsInfo;

class ZUVLiveFollowController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "关注的主播";

    using Anchors = std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>;
    using ListBlock = std::function<void(const Anchors& anchors)>;

    static std::shared_ptr<ZUVLiveFollowController> create() { return createObject<ZUVLiveFollowController>(); }

    void viewDidLoad() override;

    ListBlock blockRequestList;
    const Anchors& arrayInfos() const { return arrayInfos_; }

private:
    Anchors arrayInfos_;
};

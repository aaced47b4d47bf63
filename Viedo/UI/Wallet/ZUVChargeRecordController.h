#pragma once
// The charge records page "充值记录", opened from the coin balance page.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVChargeRecordController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "充值记录";

    static std::shared_ptr<ZUVChargeRecordController> create() { return createObject<ZUVChargeRecordController>(); }

    void viewDidLoad() override;
};

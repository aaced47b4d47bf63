#pragma once
// The official page of the notification centre: the service's notices,
// shown with its logo and name. Every row tap is recorded ("e3001"), then
// opens what the notice names: a web page (subtype 5; http and https
// addresses only), a user's centre (8), a video (9) or a topic (10). The
// avatar does nothing.
#include <memory>

#include "UI/Notify/ZUVNotifyListController.h"

class ZUVNotifyOfficialController : public ZUVNotifyListController {
public:
    static constexpr const char* kPageCode = "A23";

    static std::shared_ptr<ZUVNotifyOfficialController> create() {
        return createObject<ZUVNotifyOfficialController>();
    }

    int32_t notifyKind() const override { return ZUVNotifyKindOfficial; }
    const char* pageCode() const override { return kPageCode; }
    Json requestParameters() const override;
    double firstPageBound() const override { return static_cast<double>(getOldDataRequestTs()); }
    void selectRow(const std::shared_ptr<ZUVNotifyModel>& notice, int64_t row) override;
    bool hasPersonAction() const override { return false; }

    // The newest request time of the stored official notices.
    static int64_t getNewestRequestTs();
    // The server time now, in whole seconds: the first store page's bound.
    static int64_t getOldDataRequestTs();
};

#pragma once
// The coin balance and recharge page. Only what openers hand it is here
// yet: the coins the user lacks and the delegate told how a recharge
// ended. The page itself comes with the wallet's screens and shows nothing
// so far.
#include <cstdint>
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Wallet/ZUVCoinBanlaceControllerDelegate.h"

class ZUVCoinBanlaceController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVCoinBanlaceController> create() { return createObject<ZUVCoinBanlaceController>(); }

    // The coins the user lacks (0 when nothing is lacking).
    int64_t needBiAmount = 0;

    std::shared_ptr<ZUVCoinBanlaceControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVCoinBanlaceControllerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::weak_ptr<ZUVCoinBanlaceControllerDelegate> delegate_;
};

#pragma once
// Told by the coin balance page how a recharge it ran ended.
class ZUVCoinBanlaceController;

class ZUVCoinBanlaceControllerDelegate {
public:
    virtual ~ZUVCoinBanlaceControllerDelegate() = default;

    virtual void rechargeSuccess(ZUVCoinBanlaceController& coinBalanceVc, bool success) = 0;
};

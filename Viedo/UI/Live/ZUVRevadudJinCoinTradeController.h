#pragma once
// "兑换金币": the user's coins (Pivra币) turned into the live partner's gold
// coins. Shows the gold balance, the exchange items of the own server, the
// rules and the exchange button over the coin balance; the exchange is made
// with the partner's kit and its result reported to the own server. Made
// with `create()` and pushed (the live page pushes it on the kit's
// navigation controller); nothing else is set.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "Json.h"

class ZUVRevadudJinCoinTradeController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "兑换金币";

    static std::shared_ptr<ZUVRevadudJinCoinTradeController> create() {
        return createObject<ZUVRevadudJinCoinTradeController>();
    }

    void viewDidLoad() override;

    // The partner's exchange result, reported to the own server.
    void sendREvadudDataToserve(const Json& result);
};

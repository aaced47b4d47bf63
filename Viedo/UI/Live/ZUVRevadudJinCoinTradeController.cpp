#include "UI/Live/ZUVRevadudJinCoinTradeController.h"

void ZUVRevadudJinCoinTradeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}

void ZUVRevadudJinCoinTradeController::sendREvadudDataToserve(const Json& result) { (void)result; }

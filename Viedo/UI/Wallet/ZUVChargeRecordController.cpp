#include "UI/Wallet/ZUVChargeRecordController.h"

void ZUVChargeRecordController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}

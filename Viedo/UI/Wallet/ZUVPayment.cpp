#include "UI/Wallet/ZUVPayment.h"

#include "SingletonRegistry.h"

std::shared_ptr<ZUVPayment> ZUVPayment::sharedPayment() { return SingletonRegistry::shared<ZUVPayment>(); }

/*
 * Hands out the one shared sign-in flag object from the singleton registry.
 */
#include "UI/Account/ZUVLogin.h"

#include "SingletonRegistry.h"

std::shared_ptr<ZUVLogin> ZUVLogin::shareInstance() { return SingletonRegistry::shared<ZUVLogin>(); }

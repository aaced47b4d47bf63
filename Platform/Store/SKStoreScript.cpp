/*
 * Hands out scripted store answers and removes each one as it is taken, so a second take without a
 * new script gets nullopt.
 */
#include "SKStoreScript.h"

#include "SingletonRegistry.h"

std::shared_ptr<SKStoreScript> SKStoreScript::shared() { return SingletonRegistry::shared<SKStoreScript>(); }

std::optional<SKStoreOutcome> SKStoreScript::takePaymentOutcome(const std::string& productIdentifier) {
    auto found = paymentOutcomes_.find(productIdentifier);
    if (found == paymentOutcomes_.end()) return std::nullopt;
    // Copied before the erase, which ends the life of the element that found points to.
    SKStoreOutcome outcome = found->second;
    paymentOutcomes_.erase(found);
    return outcome;
}

std::optional<int64_t> SKStoreScript::takeProductsRequestError() {
    auto error = productsRequestError_;
    productsRequestError_.reset();
    return error;
}

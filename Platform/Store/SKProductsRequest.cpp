/*
 * Answers a products request from the store's catalogue. start() puts answer() on the main queue,
 * where a scripted error is used up first; without one, the requested ids are looked up in a
 * freshly loaded catalogue and sorted into products and unknown ids for the delegate.
 */
#include "SKProductsRequest.h"

#include <algorithm>

#include "DispatchQueue.h"
#include "SKError.h"
#include "SKStoreScript.h"
#include "StoreCatalogue.h"

void SKProductsRequest::start() {
    if (started_) return;
    started_ = true;
    // The block holds the request until it has answered.
    DispatchQueue::main()->async(
        [self = std::static_pointer_cast<SKProductsRequest>(shared_from_this())] { self->answer(); });
}

void SKProductsRequest::answer() {
    if (cancelled_) return;
    if (auto code = SKStoreScript::shared()->takeProductsRequestError()) {
        if (auto target = delegate()) target->didFailWithError(*this, NSError::create(SKErrorDomain, *code));
        return;
    }
    auto catalogue = StoreCatalogue::load();
    auto response = SKProductsResponse::create();
    // The ids come from a std::set, so both lists fill in ascending id order without repeats,
    // whatever order the catalogue has.
    for (const std::string& identifier : productIdentifiers_) {
        auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                  [&](const auto& product) { return product.productIdentifier == identifier; });
        if (found == catalogue.end()) {
            response->invalidProductIdentifiers.push_back(identifier);
            continue;
        }
        response->products.push_back(SKProduct::create(
            found->productIdentifier, found->title, found->price,
            NSLocale::localeWithLocaleIdentifier("zh_CN@currency=" + found->currency)));
    }
    if (auto target = delegate()) target->didReceiveResponse(*this, response);
    // The delegate may have called cancel() inside didReceiveResponse, so the flag is read again
    // before the finish is told.
    if (cancelled_) return;
    if (auto target = delegate()) target->requestDidFinish(*this);
}

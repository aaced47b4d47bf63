#pragma once
// Asks the store for products by id. start() answers on a later turn of
// the main queue: the delegate hears didReceiveResponse (the products the
// store sells, and the ids it does not know) and then requestDidFinish, or
// only didFailWithError. A started request keeps itself alive until it has
// answered, so the app need not hold it; the delegate is held weakly, and a
// request whose delegate is gone answers nobody.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NSError.h"
#include "NSObject.h"
#include "SKProduct.h"

class SKProductsRequest;

class SKProductsResponse : public NSObject {
public:
    static std::shared_ptr<SKProductsResponse> create() { return createObject<SKProductsResponse>(); }

    std::vector<std::shared_ptr<SKProduct>> products;  // in the order of their ids
    std::vector<std::string> invalidProductIdentifiers;
};

class SKProductsRequestDelegate {
public:
    virtual ~SKProductsRequestDelegate() = default;
    virtual void didReceiveResponse(SKProductsRequest& request, const std::shared_ptr<SKProductsResponse>& response) = 0;
    virtual void requestDidFinish(SKProductsRequest& request) { (void)request; }
    virtual void didFailWithError(SKProductsRequest& request, const std::shared_ptr<NSError>& error) {
        (void)request;
        (void)error;
    }
};

class SKProductsRequest : public NSObject {
public:
    static std::shared_ptr<SKProductsRequest> create(std::set<std::string> productIdentifiers) {
        auto request = createObject<SKProductsRequest>();
        request->productIdentifiers_ = std::move(productIdentifiers);
        return request;
    }

    const std::set<std::string>& productIdentifiers() const { return productIdentifiers_; }
    std::shared_ptr<SKProductsRequestDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SKProductsRequestDelegate> delegate) { delegate_ = std::move(delegate); }

    // Once; later calls do nothing.
    void start();
    // No answer is given after this.
    void cancel() { cancelled_ = true; }

private:
    void answer();

    std::set<std::string> productIdentifiers_;
    std::weak_ptr<SKProductsRequestDelegate> delegate_;
    bool started_ = false;
    bool cancelled_ = false;
};

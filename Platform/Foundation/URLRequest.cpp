/*
 * Builds a request from its URL, cache policy and time-out; the other fields keep their defaults.
 */
#include "URLRequest.h"

URLRequest::URLRequest(NSURL url, URLRequestCachePolicy cachePolicy, double timeoutInterval)
    : url(std::move(url)), timeoutInterval(timeoutInterval), cachePolicy(cachePolicy) {}

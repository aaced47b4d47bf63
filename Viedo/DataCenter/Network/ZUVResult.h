#pragma once
// The outcome of one API call, as every completion receives it. The reply
// step fills success, errcode, errmsg, dataOriginal and dataResponse; the
// feature's transform, named by selectorAnalysis, turns the reply into
// models in `data`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Json.h"
#include "NSError.h"
#include "NSObject.h"
#include "Value.h"

class ZUVResult : public NSObject {
public:
    static std::shared_ptr<ZUVResult> create() { return createObject<ZUVResult>(); }

    // The reply was a JSON object whose "errcode" reads as 0 (a missing one
    // does).
    bool success = false;
    int64_t errcode = 0;
    // "errmsg" as sent; null when absent or when the reply was no object.
    Json errmsg;
    // The models the transform made.
    Value data;
    // The reply's "data"; for a reply that is no object, the reply itself.
    const Json& dataOriginal() const { return *original_; }
    // The whole parsed reply.
    const Json& dataResponse() const { return *response_; }
    // Keeps a parsed reply object once: dataResponse is the whole of it and
    // dataOriginal its "data" (null when it has none), shared rather than
    // copied, as a reply's data can be large.
    void keepReply(Json parsed);
    // Sets each on its own (a reply that is no object; fixtures).
    void setDataOriginal(Json data);
    void setDataResponse(Json parsed);
    // The name of the transform to run; empty for none.
    std::string selectorAnalysis;

    // Runs the transform registered under selectorAnalysis, if there is one.
    // A name nobody registered is ignored.
    void runTransform();

private:
    static const std::shared_ptr<const Json>& nullJson();

    // Never null; both are read-only once set, so they may share one value.
    std::shared_ptr<const Json> original_ = nullJson();
    std::shared_ptr<const Json> response_ = nullJson();
};

// The completion of every API call: whether the exchange completed (for a
// multipart upload, the result's success), the result, and the transport's
// error (null when the exchange completed). Runs on the main queue.
using ZUVRequestCompletion = std::function<void(bool success, const std::shared_ptr<ZUVResult>& result,
                                                const std::shared_ptr<NSError>& error)>;

/*
 * Holds the parsed reply behind shared read-only pointers and hands the result to its named
 * transform.
 */
#include "DataCenter/Network/ZUVResult.h"

#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonValue.h"

const std::shared_ptr<const Json>& ZUVResult::nullJson() {
    static const auto null = std::make_shared<const Json>();
    return null;
}

void ZUVResult::keepReply(Json parsed) {
    auto whole = std::make_shared<const Json>(std::move(parsed));
    // Shares the ownership of the whole reply and points at its "data".
    original_ = std::shared_ptr<const Json>(whole, &JsonValue::member(*whole, "data"));
    // Moving the pointer leaves the Json itself where it is, so original_ still points into it. It
    // must come after the line above, which reads through `whole`.
    response_ = std::move(whole);
}

void ZUVResult::setDataOriginal(Json data) { original_ = std::make_shared<const Json>(std::move(data)); }

void ZUVResult::setDataResponse(Json parsed) { response_ = std::make_shared<const Json>(std::move(parsed)); }

void ZUVResult::runTransform() {
    if (selectorAnalysis.empty()) return;
    if (auto transform = ZUVResultTransforms::transformNamed(selectorAnalysis)) transform(*this);
}

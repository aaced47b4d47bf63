/*
 * Creates error objects and words them for display, preferring a description from the user info
 * over one made from domain and code.
 */
#include "NSError.h"

std::shared_ptr<NSError> NSError::create(std::string domain, int64_t code, ValueMap userInfo) {
    auto error = createObject<NSError>();
    error->domain_ = std::move(domain);
    error->code_ = code;
    error->userInfo_ = std::move(userInfo);
    return error;
}

std::string NSError::userInfoText(const std::string& key) const {
    auto it = userInfo_.find(key);
    // The type is checked before get, so a number under the key gives "" and not a failed
    // conversion.
    if (it == userInfo_.end() || !it->second.json().is_string()) return "";
    return it->second.json().get<std::string>();
}

std::string NSError::localizedDescription() const {
    std::string description = userInfoText(NSLocalizedDescriptionKey);
    // An empty description counts as missing. Domain "Net" with code 5 then ends in "(Net error
    // 5.)".
    if (!description.empty()) return description;
    return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

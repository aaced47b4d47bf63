#pragma once
// An error object: a domain, a code within it and user info. Passed by
// reference; a null pointer means "no error".
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";

class NSError : public NSObject {
public:
    static std::shared_ptr<NSError> create(std::string domain, int64_t code, ValueMap userInfo = {});

    const std::string& domain() const { return domain_; }
    int64_t code() const { return code_; }
    const ValueMap& userInfo() const { return userInfo_; }
    // A text from the user info; "" when absent or not a text.
    std::string userInfoText(const std::string& key) const;

    // The user info's description, else a generic text naming domain and code.
    std::string localizedDescription() const;

private:
    std::string domain_;
    int64_t code_ = 0;
    ValueMap userInfo_;
};

#pragma once
// What a change request hands out for the asset or album it is about to
// make: the new object's local identifier, known inside the change block,
// before the object exists.
#include <memory>
#include <string>

#include "NSObject.h"

class PHObjectPlaceholder : public NSObject {
public:
    static std::shared_ptr<PHObjectPlaceholder> create(std::string localIdentifier) {
        auto placeholder = createObject<PHObjectPlaceholder>();
        placeholder->localIdentifier_ = std::move(localIdentifier);
        return placeholder;
    }
    const std::string& localIdentifier() const { return localIdentifier_; }

private:
    std::string localIdentifier_;
};

using PHObjectPlaceholderPtr = std::shared_ptr<PHObjectPlaceholder>;

/*
 * Holds texts or an image for copy and paste; setting one kind drops the other and raises the
 * change count.
 */
#include "UIPasteboard.h"

#include "SingletonRegistry.h"

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
    return SingletonRegistry::shared<UIPasteboard>();
}

std::optional<std::string> UIPasteboard::string() const {
    if (strings_.empty()) return std::nullopt;
    return strings_.front();
}

void UIPasteboard::setString(const std::string& text) {
    // Even an empty text is stored as one entry, so hasStrings is then true.
    setStrings({text});
}

void UIPasteboard::setStrings(const std::vector<std::string>& texts) {
    strings_ = texts;
    image_ = nullptr;
    ++changeCount_;
}

void UIPasteboard::setImage(const UIImagePtr& image) {
    image_ = image;
    strings_.clear();
    ++changeCount_;
}

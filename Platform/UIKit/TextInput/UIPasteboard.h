#pragma once
// The pasteboard: what copy and cut put aside and paste takes, for the whole
// application. Every change counts up changeCount. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NSObject.h"
#include "UIImage.h"

class UIPasteboard : public NSObject {
public:
    static std::shared_ptr<UIPasteboard> generalPasteboard();
    static std::shared_ptr<UIPasteboard> create() { return createObject<UIPasteboard>(); }

    // The first text, if any.
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    const std::vector<std::string>& strings() const { return strings_; }
    void setStrings(const std::vector<std::string>& texts);
    bool hasStrings() const { return !strings_.empty(); }

    UIImagePtr image() const { return image_; }
    void setImage(const UIImagePtr& image);

    int64_t changeCount() const { return changeCount_; }

private:
    std::vector<std::string> strings_;
    UIImagePtr image_;
    int64_t changeCount_ = 0;
};

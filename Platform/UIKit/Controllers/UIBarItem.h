#pragma once
// What bar buttons and tab bar items share: a title, an image, an enabled
// flag, a tag, image insets and title text attributes per control state.
// The bar that shows an item hears of its changes through one change
// handler (set by the bar; it holds the bar weakly).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Geometry.h"
#include "NSObject.h"
#include "TextAttributes.h"
#include "UIImage.h"

// A shift in points (a tab title moved from its place).
struct UIOffset {
    double horizontal = 0;
    double vertical = 0;
    bool operator==(const UIOffset&) const = default;
};

class UIBarItem : public NSObject {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const UIImagePtr& image() const { return image_; }
    void setImage(const UIImagePtr& image);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    UIEdgeInsets imageInsets() const { return imageInsets_; }
    void setImageInsets(UIEdgeInsets insets);

    // Font and colour of the title per state (UIControlState values); a
    // state without attributes of its own uses the normal state's.
    void setTitleTextAttributes(const NSAttributes& attributes, uint64_t state);
    NSAttributes titleTextAttributesForState(uint64_t state) const;

    // Set by the bar showing the item.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
    void itemDidChange() const;

private:
    std::string title_;
    UIImagePtr image_;
    bool enabled_ = true;
    int64_t tag_ = 0;
    UIEdgeInsets imageInsets_;
    std::map<uint64_t, NSAttributes> titleTextAttributes_;
    std::function<void()> changeHandler_;
};

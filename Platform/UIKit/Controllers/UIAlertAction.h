/*
 * Holds what one alert button shows and the function it runs. Title, style and handler are fixed
 * by create; only the enabled flag can change afterwards.
 */
#pragma once
// One button of a system alert: its title, its style and what it does.
#include <functional>
#include <memory>
#include <string>

#include "NSObject.h"

// The numbers match UIKit's own values for these styles.
enum UIAlertActionStyle : int64_t {
    UIAlertActionStyleDefault = 0,
    UIAlertActionStyleCancel = 1,
    UIAlertActionStyleDestructive = 2,
};

class UIAlertAction : public NSObject {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>& action)>;

    static std::shared_ptr<UIAlertAction> create(std::string title, UIAlertActionStyle style, Handler handler = nullptr);

    const std::string& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // May be empty, as create's default is null, so test it before calling.
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    UIAlertActionStyle style_ = UIAlertActionStyleDefault;
    bool enabled_ = true;
    Handler handler_;
};

using UIAlertActionPtr = std::shared_ptr<UIAlertAction>;

#pragma once
// Told the quick-comment phrase the picker settled on.
#include <string>

class ZUVDiscussTipsViewDelegate {
public:
    virtual ~ZUVDiscussTipsViewDelegate() = default;
    // Optional: a delegate that does not take phrases ignores them.
    virtual void discussTipsViewSelected(const std::string& text) { (void)text; }
};

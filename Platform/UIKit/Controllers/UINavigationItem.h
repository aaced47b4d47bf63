#pragma once
// What a navigation bar shows for one controller: a title or a title view,
// bar buttons on the left and on the right, and the back button that the
// next controller's bar shows to come back here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "UIBarButtonItem.h"
#include "UIView.h"

class UINavigationItem : public NSObject {
public:
    static std::shared_ptr<UINavigationItem> create(const std::string& title = "");

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Shown in place of the title.
    const UIViewPtr& titleView() const { return titleView_; }
    void setTitleView(const UIViewPtr& view);

    // The first item of a side is the one nearest the edge.
    std::vector<UIBarButtonItemPtr> leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<UIBarButtonItemPtr> items);
    UIBarButtonItemPtr leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(const UIBarButtonItemPtr& item);
    std::vector<UIBarButtonItemPtr> rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<UIBarButtonItemPtr> items);
    UIBarButtonItemPtr rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(const UIBarButtonItemPtr& item);

    // The back button shown while a controller pushed over this one is on
    // top (its title; null: this item's title, else "返回").
    const UIBarButtonItemPtr& backBarButtonItem() const { return backBarButtonItem_; }
    void setBackBarButtonItem(const UIBarButtonItemPtr& item);
    // A left item replaces the back button unless it supplements it.
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool supplements);

    // Set by the bar showing the item.
    void setChangeHandler(std::function<void()> handler);

private:
    void itemDidChange();

    std::string title_;
    UIViewPtr titleView_;
    std::vector<UIBarButtonItemPtr> left_;
    std::vector<UIBarButtonItemPtr> right_;
    UIBarButtonItemPtr backBarButtonItem_;
    bool hidesBackButton_ = false;
    bool leftItemsSupplementBackButton_ = false;
    std::function<void()> changeHandler_;
};

using UINavigationItemPtr = std::shared_ptr<UINavigationItem>;

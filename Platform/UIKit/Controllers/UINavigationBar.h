#pragma once
// The bar at the top of a navigation controller: 64 points, the top 20
// under the status bar. It shows its top item (title or title view, left
// and right bar buttons) and, when the top item has no left button, a back
// button named after the item below it. A back tap asks the delegate.
//
// Every new bar starts with the look of appearance(), a bar the app styles
// once at launch.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BarView.h"
#include "TextAttributes.h"
#include "UIBarButtonItem.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UINavigationItem.h"
#include "UIView.h"

class UINavigationBar;

enum UIBarStyle : int64_t {
    UIBarStyleDefault = 0,
    UIBarStyleBlack = 1,
};

inline constexpr double UINavigationBarHeight = 64;
inline constexpr double UINavigationBarContentHeight = 44;

class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;
    // The back button was tapped with `item` on top; true lets the bar pop
    // the item itself (a navigation controller pops and answers false).
    virtual bool shouldPopItem(UINavigationBar& bar, const UINavigationItemPtr& item) {
        (void)bar, (void)item;
        return true;
    }
};

class UINavigationBar : public BarView {
public:
    static std::shared_ptr<UINavigationBar> create(CGRect frame = CGRectMake(0, 0, 375, UINavigationBarHeight));
    bool initWithFrame(CGRect frame) override;
    // The look new bars copy.
    static std::shared_ptr<UINavigationBar> appearance();

    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style);
    // Font and colour of the title (default: bold 17, black or white).
    const NSAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(const NSAttributes& attributes);

    std::weak_ptr<UINavigationBarDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<UINavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The items, bottom first; the last is shown.
    const std::vector<UINavigationItemPtr>& items() const { return items_; }
    void setItems(std::vector<UINavigationItemPtr> items, bool animated);
    UINavigationItemPtr topItem() const { return items_.empty() ? nullptr : items_.back(); }
    UINavigationItemPtr backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }
    void pushNavigationItem(const UINavigationItemPtr& item, bool animated);
    UINavigationItemPtr popNavigationItemAnimated(bool animated);

    // What the bar shows now (tests read these).
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
    // Null when no back button shows.
    std::shared_ptr<UIButton> backButton() const { return backButton_; }
    // The view showing a bar button item (its custom view or a button);
    // null when the item is not shown.
    UIViewPtr viewForItem(const UIBarButtonItemPtr& item) const;
    // The back button's title for the current items.
    std::string backButtonTitle() const;

    void layoutSubviews() override;
    void tintColorDidChange() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    // Near-white, or near-black for the black style.
    UIColorPtr standardBarColor() const override;

private:
    void copyLook(const UINavigationBar& from);
    // Rebuilds the title and the buttons from the top item.
    void reloadItems();
    std::shared_ptr<UIButton> makeButton(const UIBarButtonItemPtr& item);
    UIViewPtr viewShowing(const UIBarButtonItemPtr& item);
    void barButtonTapped(const NSObjectPtr& sender);
    void backButtonTapped();

    UIBarStyle barStyle_ = UIBarStyleDefault;
    NSAttributes titleTextAttributes_;
    std::weak_ptr<UINavigationBarDelegate> delegate_;
    std::vector<UINavigationItemPtr> items_;

    std::shared_ptr<UILabel> titleLabel_;
    UIViewPtr titleView_;
    std::shared_ptr<UIButton> backButton_;
    // Left then right, each side from its edge inwards.
    std::vector<std::pair<UIBarButtonItemPtr, UIViewPtr>> leftViews_;
    std::vector<std::pair<UIBarButtonItemPtr, UIViewPtr>> rightViews_;
};

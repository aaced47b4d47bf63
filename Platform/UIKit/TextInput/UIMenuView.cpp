#include "UIMenuView.h"

#include <algorithm>

#include "NSString+Drawing.h"
#include "UIColor.h"
#include "UIFont.h"

std::shared_ptr<UIMenuView> UIMenuView::create(const std::vector<std::string>& titles,
                                               std::function<void(size_t)> onEntryTapped) {
    auto view = createObject<UIMenuView>([](UIMenuView& v) { return v.initWithFrame(CGRectZero); });
    view->onEntryTapped_ = std::move(onEntryTapped);
    view->setBackgroundColor(UIColor::colorWithWhite(0.13, 0.94));
    view->layer()->setCornerRadius(6);
    view->setClipsToBounds(true);
    view->addEntries(titles);
    return view;
}

void UIMenuView::addEntries(const std::vector<std::string>& titles) {
    auto font = UIFont::systemFontOfSize(kFontSize);
    auto self = shared_from_this();
    double x = 0;
    for (size_t index = 0; index < titles.size(); ++index) {
        if (index > 0) {
            // A hairline between neighbouring entries.
            auto separator = UIView::create(CGRectMake(x, 8, 0.5, kHeight - 16));
            separator->setBackgroundColor(UIColor::colorWithWhite(1, 0.35));
            addSubview(separator);
        }
        double width = NSString_Drawing::sizeWithAttributes(titles[index], {{NSFontAttributeName, font}}).width +
                       2 * kEntryPadding;
        auto button = UIButton::create(CGRectMake(x, 0, width, kHeight));
        button->setTitle(titles[index], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(1, 0.5), UIControlStateHighlighted);
        button->titleLabel()->setFont(font);
        button->setTag(static_cast<int64_t>(index));
        button->addTarget(self, "entryTapped:", UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        x += width;
    }
    setFrame(CGRectMake(0, 0, x, kHeight));
}

void UIMenuView::placeForTarget(CGRect target, CGRect bounds) {
    double width = std::min(frame().size.width, std::max(0.0, bounds.size.width - 2 * kMargin));
    double x = CGRectGetMidX(target) - width / 2;
    x = std::clamp(x, CGRectGetMinX(bounds) + kMargin, std::max(CGRectGetMinX(bounds) + kMargin,
                                                               CGRectGetMaxX(bounds) - kMargin - width));
    double above = CGRectGetMinY(target) - kGap - kHeight;
    double below = CGRectGetMaxY(target) + kGap;
    double y = above >= CGRectGetMinY(bounds) + kMargin ? above : below;
    y = std::clamp(y, CGRectGetMinY(bounds) + kMargin,
                   std::max(CGRectGetMinY(bounds) + kMargin, CGRectGetMaxY(bounds) - kMargin - kHeight));
    setFrame(CGRectMake(x, y, width, kHeight));
}

bool UIMenuView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIMenuView> actions{{"entryTapped:", &UIMenuView::entryTapped}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UIMenuView::entryTapped(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button || !onEntryTapped_) return;
    // The tap usually takes the bar away: keep it and its callback alive
    // until the call returns.
    auto self = shared_from_this();
    auto callback = onEntryTapped_;
    callback(static_cast<size_t>(button->tag()));
}

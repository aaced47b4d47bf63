/*
 * Builds an action with its title, style and handler; it starts enabled.
 */
#include "UIAlertAction.h"

std::shared_ptr<UIAlertAction> UIAlertAction::create(std::string title, UIAlertActionStyle style, Handler handler) {
    auto action = createObject<UIAlertAction>();
    action->title_ = std::move(title);
    action->style_ = style;
    action->handler_ = std::move(handler);
    return action;
}

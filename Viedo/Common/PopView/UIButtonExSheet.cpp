/*
 * Creation runs initWithFrame on the new button before returning it.
 */
#include "Common/PopView/UIButtonExSheet.h"

std::shared_ptr<UIButtonExSheet> UIButtonExSheet::create(CGRect frame) {
    return createObject<UIButtonExSheet>([&](UIButtonExSheet& button) { return button.initWithFrame(frame); });
}

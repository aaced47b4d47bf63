/*
 * Refuses three edit actions by name and leaves every other one to UITextField.
 */
#include "Common/Views/ZUVTextFiled.h"

std::shared_ptr<ZUVTextFiled> ZUVTextFiled::create(CGRect frame) {
    return createObject<ZUVTextFiled>([&](ZUVTextFiled& field) { return field.initWithFrame(frame); });
}

bool ZUVTextFiled::canPerformAction(const std::string& action, const NSObjectPtr& sender) {
    // The colon belongs to the action name and the match is exact.
    if (action == "paste:" || action == "select:" || action == "selectAll:") return false;
    return UITextField::canPerformAction(action, sender);
}

/*
 * Passes registrations, removals and posts on to the default notification centre, where observers
 * and posters meet by name.
 */
#include "DataCenter/Helpers/NotificationWrappers.h"

#include "NSNotificationCenter.h"

void AddNotificationObserver(const NSObjectPtr& observer, const std::string& selector, const std::string& name) {
    NSNotificationCenter::defaultCenter()->addObserver(observer, selector, name);
}

void RemoveNotificationObserver(const void* observer, const std::string& name) {
    NSNotificationCenter::defaultCenter()->removeObserver(observer, name);
}

void PostNotification(const std::string& name, ValueMap userInfo) {
    // The null stands for the sender; userInfo is this function's own copy and can be moved on.
    NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(userInfo));
}

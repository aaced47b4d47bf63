#pragma once
// The app's short forms for the default notification centre: observers for
// a name from any sender, and posts with no sender.
#include <string>

#include "NSObject.h"

// `observer` (held weakly) receives the named action with the notification
// as its sender argument.
void AddNotificationObserver(const NSObjectPtr& observer, const std::string& selector, const std::string& name);
// Safe to call from a destructor: the observer is named by identity.
void RemoveNotificationObserver(const void* observer, const std::string& name);
// Runs the observers synchronously on the calling thread.
void PostNotification(const std::string& name, ValueMap userInfo = {});

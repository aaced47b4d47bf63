/*
 * Gives objects a class name, values attached by key, and actions called by name. performAction
 * asks the virtual lookupAction for a handler bound to this object, and sendAction uses
 * performAction to offer an action to one target or along a chain.
 */
#include "NSObject.h"

#include <typeinfo>

#include "ClassName.h"

NSObject::~NSObject() = default;

std::shared_ptr<NSObject> NSObject::create() {
    return createObject<NSObject>();
}

std::string NSObject::className() const { return ClassNameOfType(typeid(*this)); }

void NSObject::setAttachedValue(const std::string& key, Value value) {
    std::lock_guard lock(attachedMutex_);
    if (!attached_) attached_ = std::make_unique<std::unordered_map<std::string, Value>>();
    // Storing null removes the entry, so a null value and a missing key read the same.
    if (value.isNull()) attached_->erase(key);
    else (*attached_)[key] = std::move(value);
}

Value NSObject::attachedValue(const std::string& key) const {
    std::lock_guard lock(attachedMutex_);
    if (!attached_) return {};
    auto it = attached_->find(key);
    return it == attached_->end() ? Value() : it->second;
}

bool NSObject::lookupAction(const std::string&, ActionHandler*) {
    // The end of the lookup: subclasses fall back to this when no table has the name.
    return false;
}

bool NSObject::respondsToAction(const std::string& name) {
    // A null handler asks only whether the name exists, without binding anything.
    return lookupAction(name, nullptr);
}

bool NSObject::performAction(const std::string& name, const NSObjectPtr& sender) {
    ActionHandler handler;
    if (!lookupAction(name, &handler)) return false;
    auto keepAlive = weak_from_this().lock();  // the action may release our last owner
    handler(sender);
    return true;
}

bool NSObject::sendAction(const std::string& name, const NSObjectPtr& target,
                          const NSObjectPtr& sender, const NSObjectPtr& start) {
    // A given target has the final say; the chain is not tried when it refuses.
    if (target) return target->performAction(name, sender);
    for (NSObjectPtr responder = start; responder; responder = responder->nextActionTarget()) {
        if (responder->performAction(name, sender)) return true;
    }
    return false;
}

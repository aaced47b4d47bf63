#pragma once
// The root of every documented class, record and reference-passed object.
//
// Creation has two steps: constructors stay trivial, and a static
// `T::create(...)` makes the shared_ptr and runs the virtual initialiser
// (see createObject below). Subclasses override the initialiser and call
// their base's first, so shared_from_this() works during initialisation.
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "KeyValueObserving.h"
#include "Value.h"

class NSObject;
using NSObjectPtr = std::shared_ptr<NSObject>;
using NSObjectWeak = std::weak_ptr<NSObject>;

// A named action bound to one object, ready to run with its sender.
using ActionHandler = std::function<void(const NSObjectPtr& sender)>;

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    static std::shared_ptr<NSObject> create();
    virtual bool init() { return true; }

    // The class name as written in the source, without namespaces.
    virtual std::string className() const;

    // Values attached to any object under a key (thread-safe).
    void setAttachedValue(const std::string& key, Value value);
    Value attachedValue(const std::string& key) const;

    // Named actions: a selector text dispatched through the class's table
    // (see ActionTable). Unknown names do nothing and answer false.
    bool respondsToAction(const std::string& name);
    bool performAction(const std::string& name, const NSObjectPtr& sender = nullptr);

    // The next object a target-less action is offered to; the responder
    // chain of the screen layer overrides it.
    virtual NSObjectPtr nextActionTarget() const { return nullptr; }

    // Sends `name` to `target`, or when there is none, along the chain that
    // starts at `start`; answers whether somebody handled it.
    static bool sendAction(const std::string& name, const NSObjectPtr& target,
                           const NSObjectPtr& sender, const NSObjectPtr& start);

    // Delayed performs on the main run loop, default mode only. The perform
    // keeps this object alive until it runs or is cancelled. The selector
    // text names the perform for cancellation; `body` defaults to
    // performAction(selector, argument).
    void performSelectorAfterDelay(const std::string& selector, const NSObjectPtr& argument,
                                   double delay, std::function<void()> body = nullptr);
    static void cancelPreviousPerformRequestsWithTarget(const NSObject* target);
    static void cancelPreviousPerformRequestsWithTargetSelector(const NSObject* target,
                                                                 const std::string& selector,
                                                                 const NSObjectPtr& argument);

    // Property observation. The object calls didChangeValueForKey after a
    // change; valueForKey answers the current value for initial calls.
    std::unique_ptr<KeyValueObservation> observeValueForKeyPath(const std::string& keyPath, unsigned options,
                                                                KeyValueObserver callback);
    void didChangeValueForKey(const std::string& keyPath, const Value& oldValue, const Value& newValue);
    bool isObserved(const std::string& keyPath);
    virtual Value valueForKey(const std::string& key) const;

protected:
    // Finds `name` in this class's action table, then in its base's; when
    // found and `handler` is given, binds the member to this object.
    virtual bool lookupAction(const std::string& name, ActionHandler* handler);

private:
    mutable std::mutex attachedMutex_;
    std::unique_ptr<std::unordered_map<std::string, Value>> attached_;
    std::shared_ptr<KeyValueObserverTable> observerTable(bool create);
    std::shared_ptr<KeyValueObserverTable> observers_;
};

// Two-step creation helpers: construct, run the initialiser, null on failure.
template <class T, class Initialise>
std::shared_ptr<T> createObject(Initialise&& initialise) {
    auto object = std::make_shared<T>();
    if (!initialise(*object)) return nullptr;
    return object;
}

template <class T>
std::shared_ptr<T> createObject() {
    return createObject<T>([](T& object) { return object.init(); });
}

// The per-class table of named actions:
//
//   bool Foo::lookupAction(const std::string& name, ActionHandler* handler) {
//       static const ActionTable<Foo> actions{{"clickButtonAction", &Foo::clickButtonAction}};
//       return actions.find(this, name, handler) || Base::lookupAction(name, handler);
//   }
template <class T>
class ActionTable {
public:
    using WithSender = void (T::*)(const NSObjectPtr&);
    using Plain = void (T::*)();

    struct Method {
        Method(WithSender method) : withSender(method) {}
        Method(Plain method) : plain(method) {}
        WithSender withSender = nullptr;
        Plain plain = nullptr;
    };

    ActionTable(std::initializer_list<std::pair<const std::string, Method>> entries)
        : methods_(entries) {}

    bool find(T* self, const std::string& name, ActionHandler* handler) const {
        auto it = methods_.find(name);
        if (it == methods_.end()) return false;
        if (handler) {
            Method method = it->second;
            *handler = [self, method](const NSObjectPtr& sender) {
                if (method.withSender) (self->*method.withSender)(sender);
                else (self->*method.plain)();
            };
        }
        return true;
    }

private:
    std::unordered_map<std::string, Method> methods_;
};

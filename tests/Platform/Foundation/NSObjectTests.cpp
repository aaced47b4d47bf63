/*
 * Tests the object base class: creation through an initialiser, class names, actions called by
 * name, attached values, and the registries for classes and singletons. The small classes here
 * each show one behaviour through createObject() and the overridden init(), lookupAction() or
 * nextActionTarget(). An action name is looked up in the object's own table first and then in its
 * base class; sendAction() repeats that along a chain of objects until one handles it.
 */
#include "ClassName.h"
#include "ClassRegistry.h"
#include "NSObject.h"
#include "QuavelTest.h"
#include "SingletonRegistry.h"

namespace {

class Counter : public NSObject {
public:
    static std::shared_ptr<Counter> create() { return createObject<Counter>(); }
    // The base initialiser runs first, and its failure is passed on. The flag lets a test see that
    // create() has run this override and not just the constructor.
    bool init() override {
        if (!NSObject::init()) return false;
        initialised = true;
        return true;
    }
    void bump() { ++count; }
    void bumpBySender(const NSObjectPtr& sender) { lastSender = sender; ++count; }

    bool initialised = false;
    int count = 0;
    NSObjectPtr lastSender;

protected:
    // The table is static, so one copy serves all counters and the object is passed to find() on
    // each lookup. "bumpBySender:" with its colon is the action that takes the sender. Names not
    // in the table go to the base class, which must stay last for inherited actions to be found.
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<Counter> actions{{"bump", &Counter::bump},
                                                  {"bumpBySender:", &Counter::bumpBySender}};
        return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
    }
};

// A chain link that handles nothing itself and points at the next one.
class Link : public NSObject {
public:
    static std::shared_ptr<Link> create() { return createObject<Link>(); }
    NSObjectPtr nextActionTarget() const override { return next; }
    NSObjectPtr next;
};

// A false result from init() makes create() return null instead of a half-made object.
class Failing : public NSObject {
public:
    static std::shared_ptr<Failing> create() { return createObject<Failing>(); }
    bool init() override { return false; }
};

using NSObjectTest = QuavelTest;

TEST_F(NSObjectTest, CreationRunsTheInitialiserAndFailsCleanly) {
    auto counter = Counter::create();
    ASSERT_TRUE(counter);
    EXPECT_TRUE(counter->initialised);
    EXPECT_EQ(counter->className(), "Counter");
    EXPECT_EQ(Failing::create(), nullptr);
}

TEST_F(NSObjectTest, ATypesClassNameIsKnownWithoutAnObject) {
    EXPECT_EQ(ClassNameOf<Counter>(), "Counter") << "namespaces are dropped";
    EXPECT_EQ(ClassNameOf<NSObject>(), "NSObject");
    // Held through a base pointer, so className() has to answer for the real type and not for the
    // pointer's type.
    NSObjectPtr asBase = Link::create();
    EXPECT_EQ(asBase->className(), ClassNameOf<Link>()) << "an object answers its own class";
}

TEST_F(NSObjectTest, NamedActionsDispatchThroughTheClassTable) {
    auto counter = Counter::create();
    auto sender = NSObject::create();
    EXPECT_TRUE(counter->respondsToAction("bump"));
    EXPECT_FALSE(counter->respondsToAction("missing"));
    EXPECT_TRUE(counter->performAction("bump"));
    EXPECT_TRUE(counter->performAction("bumpBySender:", sender));
    EXPECT_FALSE(counter->performAction("missing"));
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(counter->lastSender, sender);
}

TEST_F(NSObjectTest, ATargetlessActionTravelsUpTheChainToTheFirstHandler) {
    auto first = Link::create();
    auto second = Link::create();
    auto handler = Counter::create();
    // The action goes first, second, handler. Both links turn "bump" down and name their
    // successor, and the counter ends the search. "unknown" takes the same path, finds no handler
    // and gives false.
    first->next = second;
    second->next = handler;
    EXPECT_TRUE(NSObject::sendAction("bump", nullptr, nullptr, first));
    EXPECT_EQ(handler->count, 1);
    EXPECT_FALSE(NSObject::sendAction("unknown", nullptr, nullptr, first));
    first->next = nullptr;
    second->next = nullptr;
}

TEST_F(NSObjectTest, AttachedValuesHoldJsonAndObjects) {
    auto object = NSObject::create();
    auto other = Counter::create();
    object->setAttachedValue("height", 42.5);
    object->setAttachedValue("owner", other);
    EXPECT_EQ(object->attachedValue("height").json(), 42.5);
    EXPECT_EQ(object->attachedValue("owner").objectAs<Counter>(), other);
    EXPECT_TRUE(object->attachedValue("absent").isNull());
    // Setting an empty Value makes the key read like one that was never set.
    object->setAttachedValue("height", Value());
    EXPECT_TRUE(object->attachedValue("height").isNull());
}

TEST_F(NSObjectTest, ValueConvertsToJsonAndComparesObjectsByIdentity) {
    auto a = NSObject::create();
    // An object has no JSON form and turns into null in its place, so the list keeps its length of
    // three.
    Value nested(Value::Map{{"list", Value::List{1, "two", a}}, {"flag", true}});
    EXPECT_EQ(nested.toJson(), Json::parse(R"({"flag":true,"list":[1,"two",null]})"));
    EXPECT_EQ(Value(a), Value(a));
    EXPECT_FALSE(Value(a) == Value(NSObject::create()));
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(std::shared_ptr<NSObject>()).isNull());
    // Asking a value of another kind for its map gives an empty map, not an error.
    EXPECT_TRUE(Value(Json::array()).map().empty());
}

TEST_F(NSObjectTest, ClassRegistryCreatesByName) {
    ClassRegistry::registerClass<Counter>("Counter");
    auto made = ClassRegistry::createAs<Counter>("Counter");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->initialised);
    EXPECT_EQ(ClassRegistry::create("NoSuchClass"), nullptr);
}

// Points at a vector owned by the running test. The destructors below use it without a null check,
// so it must be set before a singleton is destroyed.
struct Tracker {
    static inline std::vector<std::string>* destroyed = nullptr;
};
class FirstSingleton : public NSObject {
public:
    static std::shared_ptr<FirstSingleton> create() { return createObject<FirstSingleton>(); }
    ~FirstSingleton() override { Tracker::destroyed->push_back("first"); }
};
class SecondSingleton : public NSObject {
public:
    static std::shared_ptr<SecondSingleton> create() { return createObject<SecondSingleton>(); }
    ~SecondSingleton() override { Tracker::destroyed->push_back("second"); }
};

TEST_F(NSObjectTest, SingletonsAreSharedAndResetNewestFirst) {
    std::vector<std::string> destroyed;
    Tracker::destroyed = &destroyed;
    auto first = SingletonRegistry::shared<FirstSingleton>();
    EXPECT_EQ(first, SingletonRegistry::shared<FirstSingleton>());
    SingletonRegistry::shared<SecondSingleton>();
    EXPECT_TRUE(SingletonRegistry::exists<SecondSingleton>());
    // The local reference has to go first. While it is held, the registry's reset() cannot destroy
    // the object, and "first" would be missing from the list.
    first.reset();
    SingletonRegistry::reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(SingletonRegistry::exists<FirstSingleton>());
}

}  // namespace

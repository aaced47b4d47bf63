#pragma once
// Classes created by name: cells registered by class, storyboard scenes,
// archived objects, colour looks. Filled by each library's registration
// function, never by static initialisers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"

class ClassRegistry {
public:
    using Factory = std::function<NSObjectPtr()>;

    static void registerClass(const std::string& name, Factory factory);
    template <class T>
    static void registerClass(const std::string& name) {
        registerClass(name, [] { return std::static_pointer_cast<NSObject>(T::create()); });
    }

    static bool isRegistered(const std::string& name);
    // Null for an unknown name.
    static NSObjectPtr create(const std::string& name);
    template <class T>
    static std::shared_ptr<T> createAs(const std::string& name) {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    static std::vector<std::string> registeredNames();
};

#pragma once
// The process-wide singletons. Each accessor asks its slot here; the object
// is created on first use under a lock. Tests reset the registry, which drops
// every slot in reverse order of creation.
#include <functional>
#include <memory>
#include <typeindex>

class SingletonRegistry {
public:
    template <class T>
    static std::shared_ptr<T> shared(const std::function<std::shared_ptr<T>()>& make) {
        return std::static_pointer_cast<T>(
            slot(std::type_index(typeid(T)), [&] { return std::static_pointer_cast<void>(make()); }));
    }

    template <class T>
    static std::shared_ptr<T> shared() {
        return shared<T>([] { return T::create(); });
    }

    // Whether the singleton of T exists now (without creating it).
    template <class T>
    static bool exists() {
        return existing(std::type_index(typeid(T))) != nullptr;
    }

    // Drops every singleton, newest first.
    static void reset();

private:
    static std::shared_ptr<void> slot(std::type_index type, const std::function<std::shared_ptr<void>()>& make);
    static std::shared_ptr<void> existing(std::type_index type);
};

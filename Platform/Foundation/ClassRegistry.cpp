/*
 * Maps class names to factories in one process-wide table, guarded by a single mutex.
 */
#include "ClassRegistry.h"

#include <map>
#include <mutex>

namespace {
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, ClassRegistry::Factory>& factories() {
    static std::map<std::string, ClassRegistry::Factory> table;
    return table;
}
}  // namespace

void ClassRegistry::registerClass(const std::string& name, Factory factory) {
    std::lock_guard lock(registryMutex());
    // Registering a name again replaces its factory.
    factories()[name] = std::move(factory);
}

bool ClassRegistry::isRegistered(const std::string& name) {
    std::lock_guard lock(registryMutex());
    return factories().count(name) > 0;
}

NSObjectPtr ClassRegistry::create(const std::string& name) {
    // The factory is copied out and run after the lock is released: one that calls back into the
    // registry would otherwise deadlock on the non-recursive mutex.
    Factory factory;
    {
        std::lock_guard lock(registryMutex());
        auto it = factories().find(name);
        if (it == factories().end()) return nullptr;
        factory = it->second;
    }
    return factory();
}

std::vector<std::string> ClassRegistry::registeredNames() {
    std::lock_guard lock(registryMutex());
    std::vector<std::string> names;
    // The map yields names in sorted order.
    for (const auto& entry : factories()) names.push_back(entry.first);
    return names;
}

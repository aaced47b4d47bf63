#include "SingletonRegistry.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {
struct Slots {
    // Recursive: creating one singleton may ask for another.
    std::recursive_mutex mutex;
    std::map<std::type_index, std::shared_ptr<void>> byType;
    std::vector<std::type_index> creationOrder;
};

Slots& slots() {
    static Slots* instance = new Slots;  // outlives every static destructor
    return *instance;
}
}  // namespace

std::shared_ptr<void> SingletonRegistry::slot(std::type_index type,
                                              const std::function<std::shared_ptr<void>()>& make) {
    auto& s = slots();
    std::lock_guard lock(s.mutex);
    auto it = s.byType.find(type);
    if (it != s.byType.end()) return it->second;
    auto object = make();
    // `make` may have created other singletons; they come first in the order.
    s.byType[type] = object;
    s.creationOrder.push_back(type);
    return object;
}

std::shared_ptr<void> SingletonRegistry::existing(std::type_index type) {
    auto& s = slots();
    std::lock_guard lock(s.mutex);
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

void SingletonRegistry::reset() {
    auto& s = slots();
    for (;;) {
        std::shared_ptr<void> victim;
        {
            std::lock_guard lock(s.mutex);
            if (s.creationOrder.empty()) break;
            auto type = s.creationOrder.back();
            s.creationOrder.pop_back();
            victim = std::move(s.byType[type]);
            s.byType.erase(type);
        }
        victim.reset();  // destroyed outside the lock: destructors may ask for singletons
    }
}

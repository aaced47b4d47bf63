/*
 * A table of named functions behind one mutex, reached through the static methods, which fetch the
 * shared instance on each call.
 */
#include "DataCenter/Network/ZUVResultTransforms.h"

#include <algorithm>

#include "SingletonRegistry.h"

std::shared_ptr<ZUVResultTransforms> ZUVResultTransforms::shared() {
    return SingletonRegistry::shared<ZUVResultTransforms>();
}

void ZUVResultTransforms::registerTransform(const std::string& name, Transform transform) {
    auto table = shared();
    std::lock_guard lock(table->mutex_);
    // Registering a name again replaces its earlier transform.
    table->transforms_[name] = std::move(transform);
}

ZUVResultTransforms::Transform ZUVResultTransforms::transformNamed(const std::string& name) {
    auto table = shared();
    std::lock_guard lock(table->mutex_);
    auto found = table->transforms_.find(name);
    // Returns a copy, so the caller runs the transform after the lock is released and the
    // transform may use the table itself.
    return found == table->transforms_.end() ? Transform() : found->second;
}

std::vector<std::string> ZUVResultTransforms::registeredNames() {
    auto table = shared();
    std::vector<std::string> names;
    {
        std::lock_guard lock(table->mutex_);
        for (const auto& entry : table->transforms_) names.push_back(entry.first);
    }
    // The map has no fixed order; sorting the local copy needs no lock.
    std::sort(names.begin(), names.end());
    return names;
}

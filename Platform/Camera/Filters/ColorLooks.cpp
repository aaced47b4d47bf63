/*
 * Builds the numbered look names and registers a creator for each with the class registry, plus a
 * pass-through for "Look00".
 */
#include "ColorLooks.h"

#include <cstdio>

#include "ClassRegistry.h"
#include "ColorLookFilter.h"
#include "PassThroughFilter.h"

namespace ColorLooks {

std::vector<std::string> lookNames() {
    std::vector<std::string> names;
    for (int look = 1; look <= kLookCount; ++look) {
        char name[8];
        std::snprintf(name, sizeof name, "Look%02d", look);
        names.emplace_back(name);
    }
    return names;
}

void registerLooks() {
    ClassRegistry::registerClass<PassThroughFilter>("Look00");
    for (const std::string& name : lookNames()) {
        // The name is captured by copy because the creator outlives this loop and its temporary
        // vector.
        ClassRegistry::registerClass(name, [name] { return std::static_pointer_cast<NSObject>(ColorLookFilter::createNamed(name)); });
    }
}

}  // namespace ColorLooks

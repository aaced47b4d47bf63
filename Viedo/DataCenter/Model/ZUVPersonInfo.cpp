#include "DataCenter/Model/ZUVPersonInfo.h"

#include <mutex>
#include <utility>

#include "SingletonRegistry.h"

namespace {

// The signed-in user's slot; requests read it from whatever thread builds them.
struct MyselfSlot {
    static std::shared_ptr<MyselfSlot> create() { return std::make_shared<MyselfSlot>(); }
    std::mutex mutex;
    std::shared_ptr<ZUVPersonInfo> person;
};

}  // namespace

std::shared_ptr<ZUVPersonInfo> ZUVPersonInfo::getMyself() {
    auto slot = SingletonRegistry::shared<MyselfSlot>();
    std::lock_guard lock(slot->mutex);
    return slot->person;
}

void ZUVPersonInfo::setMyself(std::shared_ptr<ZUVPersonInfo> person) {
    auto slot = SingletonRegistry::shared<MyselfSlot>();
    std::shared_ptr<ZUVPersonInfo> previous;
    {
        std::lock_guard lock(slot->mutex);
        previous = std::exchange(slot->person, std::move(person));
    }
}

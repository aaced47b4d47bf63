#include "App/Upgrade/ZUVAlertUpdate.h"

#include "DispatchQueue.h"
#include "Log.h"

std::shared_ptr<ZUVAlertUpdate> ZUVAlertUpdate::create(const std::string& message, const std::string& itemStore,
                                                       const std::optional<std::string>& itemXY) {
    auto alert = createObject<ZUVAlertUpdate>();
    if (!alert) return nullptr;
    alert->message = message;
    alert->itemStore = itemStore;
    alert->itemXY = itemXY;
    return alert;
}

void ZUVAlertUpdate::show(Completion completion) {
    completeUnchosen(std::move(completion));
}

void ZUVAlertUpdate::showInView(const std::shared_ptr<UIView>&, Completion completion) {
    completeUnchosen(std::move(completion));
}

void ZUVAlertUpdate::updateShow() {}

void ZUVAlertUpdate::completeUnchosen(Completion completion) {
    Log::debug("upgrade prompt not shown yet: completing with no upgrade chosen");
    if (!completion) return;
    DispatchQueue::main()->async([completion = std::move(completion)] { completion(ZUVAlertUpdateChoiceClosed); });
}

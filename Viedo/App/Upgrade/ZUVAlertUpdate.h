#pragma once
// The optional-upgrade prompt. For now it shows nothing: it completes at
// once with ZUVAlertUpdateChoiceClosed ("no upgrade chosen"), on the main
// queue, so a launch waiting for it goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "NSObject.h"
#include "UIView.h"

enum ZUVAlertUpdateChoice : int64_t {
    ZUVAlertUpdateChoiceClosed = 0,
    ZUVAlertUpdateChoiceStore = 1,
    ZUVAlertUpdateChoiceMarket = 2,
};

class ZUVAlertUpdate : public NSObject {
public:
    using Completion = std::function<void(int64_t choice)>;

    // The message, the store button's title and, when the market can be
    // opened, the market button's title.
    static std::shared_ptr<ZUVAlertUpdate> create(const std::string& message, const std::string& itemStore,
                                                  const std::optional<std::string>& itemXY);

    void show(Completion completion);
    void showInView(const std::shared_ptr<UIView>& view, Completion completion);
    // Brings a prompt on screen to the front.
    static void updateShow();

    std::string message;
    std::string itemStore;
    std::optional<std::string> itemXY;

private:
    void completeUnchosen(Completion completion);
};

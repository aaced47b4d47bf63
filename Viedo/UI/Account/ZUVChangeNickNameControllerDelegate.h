#pragma once
// What the nickname page tells the screen that opened it.
#include <memory>
#include <string>

class ZUVChangeNickNameController;

class ZUVChangeNickNameControllerDelegate {
public:
    virtual ~ZUVChangeNickNameControllerDelegate() = default;

    // The server took the new nickname; the opener updates the shown user
    // and the signed-in user's record.
    virtual void changeNick(const std::shared_ptr<ZUVChangeNickNameController>& controller, const std::string& nick) = 0;
};

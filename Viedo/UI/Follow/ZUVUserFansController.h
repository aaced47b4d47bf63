#pragma once
// "我的粉丝": the users who follow a user, each row with the follow-back
// button (ZUVFansCell). Opened from my centre with create(),
// setUserInfo() (the signed-in user), setDelegate() and a push. The list's
// own behaviour is ZUVPersonListController's.
#include <memory>

#include "UI/Follow/People/ZUVFansCellDelegate.h"
#include "UI/Follow/People/ZUVPersonListController.h"
#include "UI/Follow/ZUVUserFansControllerDelegate.h"

class ZUVUserFansController : public ZUVPersonListController, public ZUVFansCellDelegate {
public:
    static constexpr const char* kApiKey = "GetFansListForUser";
    static constexpr const char* kTitle = "我的粉丝";
    static constexpr const char* kEmptyText = "您还没有粉丝!";
    static constexpr const char* kUnfollowQuestion = "确定不再关注此人?";

    ZUVUserFansController() : ZUVPersonListController({kApiKey, kTitle, kEmptyText, kUnfollowQuestion}) {}
    static std::shared_ptr<ZUVUserFansController> create() { return createObject<ZUVUserFansController>(); }

    // Weak: a popped my centre is never messaged.
    std::shared_ptr<ZUVUserFansControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVUserFansControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const Value::List& fansModelArr() const { return people(); }

    void fansCellBtnClicked(const std::shared_ptr<ZUVFansCell>& cell, const std::shared_ptr<ZUVPersonInfo>& item) override;

protected:
    std::shared_ptr<ZUVPersonRelationCell> personCell(const std::shared_ptr<UITableView>& tableView) override;

private:
    std::weak_ptr<ZUVUserFansControllerDelegate> delegate_;
};

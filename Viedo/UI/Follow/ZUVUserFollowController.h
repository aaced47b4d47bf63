#pragma once
// "我关注的人": the users a user follows, each row with its follow button
// (ZUVAttentionCell on white). Opened from my centre with create(),
// setUserInfo() (the signed-in user), setDelegate() and a push. An
// unfollowed person keeps the row, showing "关注" again. The list's own
// behaviour is ZUVPersonListController's.
#include <memory>

#include "UI/Follow/People/ZUVAttentionCellDelegate.h"
#include "UI/Follow/People/ZUVPersonListController.h"
#include "UI/Follow/ZUVUserFollowControllerDelegate.h"

class ZUVUserFollowController : public ZUVPersonListController, public ZUVAttentionCellDelegate {
public:
    static constexpr const char* kApiKey = "GetFollowListForUser";
    static constexpr const char* kTitle = "我关注的人";
    static constexpr const char* kEmptyText = "您还没关注过其他人!";
    static constexpr const char* kUnfollowQuestion = "确定不再关注此人？";

    ZUVUserFollowController() : ZUVPersonListController({kApiKey, kTitle, kEmptyText, kUnfollowQuestion}) {}
    static std::shared_ptr<ZUVUserFollowController> create() { return createObject<ZUVUserFollowController>(); }

    // Weak: a popped my centre is never messaged.
    std::shared_ptr<ZUVUserFollowControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVUserFollowControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const Value::List& followModelArr() const { return people(); }

    void attentionCellBtnClicked(const std::shared_ptr<ZUVAttentionCell>& cell,
                                 const std::shared_ptr<ZUVPersonInfo>& item) override;

protected:
    std::shared_ptr<ZUVPersonRelationCell> personCell(const std::shared_ptr<UITableView>& tableView) override;

private:
    std::weak_ptr<ZUVUserFollowControllerDelegate> delegate_;
};

#pragma once
// The page on which the signed-in user sets the gender: two rows, "男" and
// "女", the current one ticked. A tap on the current gender closes the
// page; a tap on the other sends "UserSetGender", and a completed exchange
// closes the page: on success after updating the signed-in user, telling
// the delegate and refreshing the live partner's sign-in data, on a
// refusal after the toast "选择性别失败！". When the exchange does not
// complete, the page stays with its old gender and says "请求失败".
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Account/ZUVSelectGenderControllerDelegate.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVResult;

class ZUVSelectGenderController : public ZUVBaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
    static constexpr const char* kSetGenderKey = "UserSetGender";
    static constexpr const char* kTitle = "修改性别";
    static constexpr const char* kMaleTitle = "男";
    static constexpr const char* kFemaleTitle = "女";
    static constexpr const char* kRefusedToast = "选择性别失败！";
    static constexpr const char* kRequestFailedToast = "请求失败";
    static constexpr const char* kShownEvent = "e3002";
    static constexpr const char* kShownPosition = "A30";
    static constexpr int64_t kMale = 1;
    static constexpr int64_t kFemale = 2;

    static std::shared_ptr<ZUVSelectGenderController> create() { return createObject<ZUVSelectGenderController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // 1 male, 2 female; anything else ticks "男" without counting as male.
    int64_t gender() const { return gender_; }
    void setGender(int64_t gender) { gender_ = gender; }

    std::shared_ptr<ZUVSelectGenderControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVSelectGenderControllerDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    void back();

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    int64_t gender_ = 0;
    std::weak_ptr<ZUVSelectGenderControllerDelegate> delegate_;
    std::shared_ptr<UITableView> tableView_;

    std::shared_ptr<ZUVSelectGenderController> self();
    void sendGender(int64_t gender, int64_t previous);
    void handleReply(bool exchanged, const ZUVResult& result, int64_t sent, int64_t previous);
};

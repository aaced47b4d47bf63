#pragma once
// The page on which the signed-in user changes the nickname: one text
// field under the own bar, "取消" on the left and "保存" on the right.
//
// Typing is held to the nickname pattern (at most 15 ideographs, word
// characters or spaces: the last character goes until the text fits). The
// save button is enabled while the text is not blank, and takes touches
// (white title) only while the text differs from the starting nickname.
// Saving checks the text, sends "ChangeUserNick" and reports the new
// nickname to the delegate; the live partner's sign-in data is refreshed
// from the reply.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Account/ZUVChangeNickNameControllerDelegate.h"
#include "UIButton.h"
#include "UIScrollView.h"
#include "UITextField.h"

class ZUVResult;

class ZUVChangeNickNameController : public ZUVBaseViewController {
public:
    static constexpr const char* kChangeNickKey = "ChangeUserNick";
    // Whole-text pattern: ideographs U+4E00 to U+9FFF, white space or word
    // characters, 15 at most.
    static constexpr const char* kNickPattern = "([一-鿿]|[\\s]|\\w){0,15}";
    static constexpr int64_t kErrcodeChangeNickFailed = -13;

    static constexpr const char* kTitle = "修改昵称";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSaveTitle = "保存";
    static constexpr const char* kEmptyToast = "您还没有输入新的昵称";
    static constexpr const char* kTooShortToast = "昵称不能少于2个字";
    static constexpr const char* kIllegalWordToast = "含有敏感词";
    static constexpr const char* kUnchangedToast = "保存成功!";
    static constexpr const char* kUploadingStatus = "正在上传...";
    static constexpr const char* kNickTakenToast = "该昵称用户已存在";
    static constexpr const char* kChangedToast = "修改成功";
    static constexpr const char* kChangeFailedToast = "修改昵称失败!";

    static std::shared_ptr<ZUVChangeNickNameController> create() {
        return createObject<ZUVChangeNickNameController>();
    }
    ~ZUVChangeNickNameController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The current nickname: shown at first, and what "unchanged" means.
    const std::string& nickName() const { return nickName_; }
    void setNickName(const std::string& nickName) { nickName_ = nickName; }

    std::shared_ptr<ZUVChangeNickNameControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVChangeNickNameControllerDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UITextField>& nickNameText() const { return nickNameText_; }
    // The bar's right button; null before the page has loaded.
    const std::shared_ptr<UIButton>& saveButton() const { return saveButton_; }

    // Enabled exactly while the text is not null-like (blank, "<null>").
    void configRightButtonEnabled();
    // The editing change: the text held to the pattern, then the button's
    // touchability by whether the text differs from nickName.
    void nickTextInputChange();
    void cancelBtn();
    void saveBtn();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::string nickName_;
    std::weak_ptr<ZUVChangeNickNameControllerDelegate> delegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UITextField> nickNameText_;
    std::shared_ptr<UIButton> saveButton_;

    std::shared_ptr<ZUVChangeNickNameController> self();
    void setUpScrollView();
    void setUpTextField();
    void setUpNavigationBar();
    void sendNick(const std::string& nick);
    void handleReply(const ZUVResult& result, const std::string& nick);
};

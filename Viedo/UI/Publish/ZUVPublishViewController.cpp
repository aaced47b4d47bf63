#include "UI/Publish/ZUVPublishViewController.h"

#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Helpers/UIButton+ButtonWith.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr double kPublishButtonHeight = 44;
constexpr double kPublishButtonInset = 15;

}  // namespace

ZUVPublishViewController::~ZUVPublishViewController() {
    RemoveNotificationObserver(this, ZUVUploadTask::kFinishToBackNotification);
}

bool ZUVPublishViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPublishViewController> actions{
        {"publish", &ZUVPublishViewController::publish},
        {"saveDraft", &ZUVPublishViewController::saveDraft},
        {"uploadFinishToBack", &ZUVPublishViewController::uploadFinishToBack},
        {"back", &ZUVPublishViewController::back},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVPublishViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    addZUVNavigationBar();
    bar()->addLeftBackAction("back");
    bar()->setTitle(kTitle);
    const double width = UIScreen::mainScreen()->bounds().size.width;
    double top = ZUVNavigationBar::kHeight + 30;
    for (auto [title, action, slot] : {std::tuple{kPublishTitle, "publish", &publishButton_},
                                       std::tuple{kSaveDraftTitle, "saveDraft", &saveDraftButton_}}) {
        auto button = UIButton_ButtonWith::buttonWithTitle(title, 16, UIColor::whiteColor(), shared_from_this(), action);
        button->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x39C79A));
        button->setFrame(CGRectMake(kPublishButtonInset, top, width - 2 * kPublishButtonInset, kPublishButtonHeight));
        view()->addSubview(button);
        *slot = button;
        top += kPublishButtonHeight + 15;
    }
    AddNotificationObserver(shared_from_this(), "uploadFinishToBack", ZUVUploadTask::kFinishToBackNotification);
}

void ZUVPublishViewController::publish() {
    if (draft_) ZUVUploadTask::sharedInstance()->uploadDraft(draft_);
}

void ZUVPublishViewController::saveDraft() {
    if (!draft_) return;
    ZUVUploadTask::sharedInstance()->saveDraft(draft_);
    back();
}

void ZUVPublishViewController::uploadFinishToBack() {
    RemoveNotificationObserver(this, ZUVUploadTask::kFinishToBackNotification);
    back();
}

void ZUVPublishViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The settings page's table: its sections, rows, heights and headers.
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/PersonalCenter/Views/ZUVLoginOrOutCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingWiFiCell.h"
#include "UI/PersonalCenter/Views/ZUVUserIconCell.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr uint32_t kSettingPageBackground = 0xF5F5F5;
constexpr uint32_t kSettingQuietColour = 0x999999;
constexpr double kProfileHeaderHeight = 25;
constexpr double kSectionHeaderHeight = 15;
// A grouped UITableView can take a height of exactly 0 as a request for its default spacing, so a
// section that should show no gap gets this tiny positive height instead.
constexpr double kFlatHeaderHeight = 0.01;
constexpr double kFooterHeight = 0.1;
// Rows 0 to 4. The default branch in profileCell draws the last one, so a larger count here
// without a new case there would repeat the address row.
constexpr int64_t kProfileRowCount = 5;

// Keeps one decimal, so 12.34 becomes "12.3M" and an empty cache "0.0M". snprintf cuts anything
// longer than 31 characters rather than writing past the buffer.
std::string cacheText(double megabytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fM", megabytes);
    return text;
}

}  // namespace

// Turns the action names registered on the gesture, the switch and the notification into member
// calls. A name must match its registration exactly, colon included; names not in the table go on
// to the base class. The table is static and shared by all pages, so the instance is passed with
// each lookup.
bool ZUVSettingController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSettingController> actions{
        {"tap:", &ZUVSettingController::tap},
        {"switchWifiChange:", &ZUVSettingController::switchWifiChange},
        {"loginSuccess:", &ZUVSettingController::loginSuccess},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// Works only while a shared_ptr owns the page, which rules out the constructor and the destructor.
std::shared_ptr<ZUVSettingController> ZUVSettingController::self() {
    return std::static_pointer_cast<ZUVSettingController>(shared_from_this());
}

ZUVSettingController::~ZUVSettingController() {
    // Uses the raw pointer because shared_from_this no longer works during destruction. The cast
    // picks the NSObject base, whose address may differ from that of the other bases.
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

// Reads the global login state, while the profile rows depend on userInfo_, which is set from
// outside. Whoever changes one has to keep the other in step.
bool ZUVSettingController::signedIn() { return ZUVDataManager::hasLogined() && !ZUVDataManager::isVisitor(); }

void ZUVSettingController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView_ = UITableView::create(
        CGRectMake(0, ZUVNavigationBar::kHeight, screen.width, screen.height - ZUVNavigationBar::kHeight),
        UITableViewStyleGrouped);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSettingPageBackground));
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    view()->addSubview(tableView_);

    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    bar()->setTitle(kTitle);
    AddNotificationObserver(shared_from_this(), "loginSuccess:", ZUVLoginService::kLoginSuccessNotification);
}

// Runs on each appearance, so coming back from another page redraws the rows from the current
// userInfo_. The reload shows the last known cache text at once, and measureCache replaces it when
// its result arrives.
void ZUVSettingController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    tableView_->reloadData();
    measureCache();
}

// Measures on the global queue so that walking the files doesn't block the interface, then returns
// to the main queue to touch the table. Until the first result arrives the row shows
// kMeasuringText.
void ZUVSettingController::measureCache() {
    std::weak_ptr<ZUVSettingController> weak = self();
    DispatchQueue::global()->async([weak] {
        std::string text = cacheText(ZUVFileService::caculateCacheDataSize());
        DispatchQueue::main()->async([weak, text] {
            // The weak pointer is locked only here on the main queue, so a pending measurement
            // doesn't keep a closed page alive and the background block never holds the page.
            auto page = weak.lock();
            if (!page) return;
            page->stringCacheShow_ = text;
            page->tableView_->reloadData();
        });
    });
}

void ZUVSettingController::clearCache() {
    ZUVProgressHUD::showProgressWithStatusInView(kClearingStatus, view());
    std::weak_ptr<ZUVSettingController> weak = self();
    DispatchQueue::global()->async([weak] {
        ZUVFileService::clearAllFiles();
        // The size is measured again after clearing instead of being assumed to be zero, so the
        // row reports whatever is really left.
        std::string text = cacheText(ZUVFileService::caculateCacheDataSize());
        DispatchQueue::main()->async([weak, text] {
            // Comes before the check on the page, so the progress display is taken down even if
            // the page has gone in the meantime.
            ZUVProgressHUD::dismissProgress();
            auto page = weak.lock();
            if (!page) return;
            page->stringCacheShow_ = text;
            // Redraws just the remembered row. With none remembered, the new text is still stored
            // and shows at the next reload. The path is reset afterwards so that a later clearing
            // can't reuse it.
            if (page->tempIndexPath_)
                page->tableView_->reloadRowsAtIndexPaths({*page->tempIndexPath_}, UITableViewRowAnimationAutomatic);
            ZUVProgressHUD::showSuccessMessageWithStatus(kClearedToast);
            page->tempIndexPath_.reset();
        });
    });
}

const std::vector<std::string>& ZUVSettingController::sectionThreeDataArr() {
    if (!sectionThreeDataArr_) {
        std::vector<std::string> titles{kFeedbackTitle, kClearCacheTitle};
        // The flag is read once, giving five titles with the update check and four without. The
        // optional title goes in after the clear-cache title, which therefore stays at index 1,
        // where cellForRowAtIndexPath expects it.
        if (ZUVLoginToken::getShowCheckFlag()) titles.push_back(kCheckUpdateTitle);
        titles.push_back(kHelpTitle);
        titles.push_back(kAboutTitle);
        sectionThreeDataArr_ = std::move(titles);
    }
    return *sectionThreeDataArr_;
}

int64_t ZUVSettingController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 4; }

// Without a user the profile section stays but has no rows, so the other sections keep their
// numbers.
int64_t ZUVSettingController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    switch (section) {
    case SectionProfile:
        return userInfo_ ? kProfileRowCount : 0;
    case SectionService:
        return static_cast<int64_t>(sectionThreeDataArr().size());
    default:
        return 1;
    }
}

// The caller must make sure userInfo_ is set, since it is dereferenced here without a test.
UITableViewCellPtr ZUVSettingController::profileCell(const std::shared_ptr<UITableView>& tableView, int64_t row) {
    if (row == 0) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVUserIconCell>(tableView);
        cell->setAccessoryImageShow(true);
        UIImageView_RetryLoad::loadImageWithURL_Retry(cell->headerImageView(),
                                                      NSURL_Encode::URLWithEncodeString(userInfo_->head),
                                                      UIImage::imageNamed("placeholder_person"),
                                                      ImageLoaderOptionRefreshCached);
        cell->rightLabel()->setText(kChangeAvatarText);
        // Image views ignore touches by default, so the tap gesture would not fire without this.
        cell->headerImageView()->setUserInteractionEnabled(true);
        // Cells are reused across reloads. Adding a recognizer each time would make a single tap
        // call the action repeatedly.
        if (cell->headerImageView()->gestureRecognizers().empty())
            cell->headerImageView()->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "tap:"));
        cell->imageViewVip()->setHidden(!userInfo_->vipFlag);
        return cell;
    }
    auto cell = ZUVBaseCell::cellFromTableView<ZUVSettingBaseCell>(tableView);
    // The service rows use this cell type too, so colour and bottom line are reset before the
    // switch; otherwise a reused cell could keep the look of another row.
    cell->setAccessoryImageShow(true);
    cell->bottomLine()->setHidden(false);
    cell->setRightColor(UIColor::blackColor());
    switch (row) {
    case 1:
        cell->leftLabel()->setText(kNickTitle);
        cell->rightLabel()->setText(userInfo_->nick);
        userNickName_ = userInfo_->nick;
        break;
    case 2:
        cell->leftLabel()->setText(kGenderTitle);
        cell->rightLabel()->setText(userInfo_->sex());
        break;
    case 3:
        cell->leftLabel()->setText(kBindTitle);
        cell->setRightColor(UIColor_Extend::colorWithRGBHex(kSettingQuietColour));
        // An empty text is set on purpose, to wipe what a reused cell showed before.
        cell->rightLabel()->setText("");
        break;
    default:
        cell->leftLabel()->setText(kAddressTitle);
        cell->setRightColor(UIColor_Extend::colorWithRGBHex(kSettingQuietColour));
        cell->rightLabel()->setText("");
        cell->bottomLine()->setHidden(true);
        break;
    }
    return cell;
}

// Builds the cell for each section. The final branch serves the last section and also a profile
// row asked for without a user, so result is set before selectionStyle is written.
UITableViewCellPtr ZUVSettingController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                               NSIndexPath indexPath) {
    UITableViewCellPtr result;
    if (indexPath.section == SectionProfile && userInfo_) {
        result = profileCell(tableView, indexPath.row);
    } else if (indexPath.section == SectionWiFi) {
        auto cell = ZUVSettingWiFiCell::cellWithTableView(tableView);
        cell->switchBtn()->setOn(ZUVPlayerConfig::viedoAutoPlayInWifi());
        // Drops earlier registrations before adding this page, so a reused cell reports one change
        // of the switch only once.
        cell->switchBtn()->removeTarget(nullptr, "", UIControlEventValueChanged);
        cell->switchBtn()->addTarget(shared_from_this(), "switchWifiChange:", UIControlEventValueChanged);
        result = cell;
    } else if (indexPath.section == SectionService) {
        const auto& titles = sectionThreeDataArr();
        auto row = static_cast<size_t>(indexPath.row);
        auto cell = ZUVBaseCell::cellFromTableView<ZUVSettingBaseCell>(tableView);
        cell->setAccessoryImageShow(true);
        cell->setRightColor(UIColor::blackColor());
        cell->leftLabel()->setText(row < titles.size() ? titles[row] : std::string());
        // Row 1 is the clear-cache row, the only one with a text on the right; the others get an
        // empty string to clear reused cells.
        cell->rightLabel()->setText(row == 1 ? stringCacheShow_ : std::string());
        // The last row has no line below it: with five titles that is row 4, as 4 + 1 equals 5.
        cell->bottomLine()->setHidden(row + 1 == titles.size());
        result = cell;
    } else {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVLoginOrOutCell>(tableView);
        cell->labelDesc()->setText(signedIn() ? kSignOutTitle : kSignInTitle);
        result = cell;
    }
    // Removes only the highlight; taps on the row still reach didSelectRowAtIndexPath.
    result->selectionStyle = UITableViewCellSelectionStyleNone;
    return result;
}

// The Wi-Fi and sign-in rows take the base cell's height although their cells are of other types.
double ZUVSettingController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    if (indexPath.section == SectionProfile && indexPath.row == 0) return ZUVUserIconCell::heightForCell();
    return ZUVSettingBaseCell::heightForCell();
}

double ZUVSettingController::heightForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    if (section == SectionProfile) return ZUVCommonDefine::changeHeight(kProfileHeaderHeight);
    // The empty profile section still contributes its own header. Flattening this one leaves a gap
    // of about 25 before scaling, instead of 25 + 15 = 40.
    if (section == SectionWiFi && !userInfo_) return kFlatHeaderHeight;
    return ZUVCommonDefine::changeHeight(kSectionHeaderHeight);
}

double ZUVSettingController::heightForFooterInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return kFooterHeight;
}

// Takes its height from heightForHeaderInSection so that frame and reserved space agree, and the
// page's background colour so that the header looks like a plain gap.
UIViewPtr ZUVSettingController::viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                       int64_t section) {
    auto header = UIView::create(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, heightForHeaderInSection(tableView, section)));
    header->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSettingPageBackground));
    return header;
}

/*
 * Fills one row from a video record and runs the follow and favour requests started from it. Data
 * enters through setItem, which stores the record, fills the strip, the description and the tags,
 * and resizes the tag area. changeFollowStatus and changeFavorStatus store the caller's block,
 * refuse a second request while one is in flight, send through ZUVVideoActionRequests and update
 * the strip without waiting for the reply. The stored block is how a failed request gets the
 * caller to refill.
 */
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "TextAttributes.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"
#include "UI/Player/ZUVVideoTagsView.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIViewController.h"

namespace {

constexpr double kInfoCellTagsHeight = 30;
constexpr double kInfoCellSeparatorGap = 15;

// The 20 is the description's 10-point margin on both sides. It must agree with the label's
// constraints, or the height measured in fillDescription may not match the text as drawn.
double infoCellDescriptionWidth() { return UIScreen::mainScreen()->bounds().size.width - 20; }

// Spaces, tabs and line breaks off both ends.
std::string infoCellTrimmed(const std::string& text) {
    const char* blank = " \t\r\n";
    auto first = text.find_first_not_of(blank);
    // Text that is all blanks gives an empty string; past this check the search from the end is
    // sure to find a character. For a space, "ab" and a line break, first is 1 and the last match
    // is 2, so 2 characters are kept.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace

bool ZUVPlayViedoInfoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    buildViews();
    return true;
}

bool ZUVPlayViedoInfoCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayViedoInfoCell> actions{
        {"event_tapImageViewUserVip", &ZUVPlayViedoInfoCell::event_tapImageViewUserVip}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}

void ZUVPlayViedoInfoCell::buildViews() {
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();

    infoPersonView_ = ZUVViedoPersonInfoView::create();
    infoPersonView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(infoPersonView_);
    infoPersonView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(content).offset(15);
        make.height.equalTo(30);
    });
    auto badge = infoPersonView_->imageViewUserVIP();
    // UIImageView ignores touches by default, so the recognizer added next would not fire without
    // this.
    badge->setUserInteractionEnabled(true);
    badge->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "event_tapImageViewUserVip"));

    labelDescViedo_ = UILabel::create();
    labelDescViedo_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    labelDescViedo_->setNumberOfLines(0);
    labelDescViedo_->setFont(MakeSystemFont(15));
    labelDescViedo_->setPreferredMaxLayoutWidth(infoCellDescriptionWidth());
    content->addSubview(labelDescViedo_);
    labelDescViedo_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.right.equalTo(content).offset(-10);
        make.top.equalTo(infoPersonView_->mas_bottom()).offset(15);
    });

    viewVideoTags_ = ZUVVideoTagsView::create();
    content->addSubview(viewVideoTags_);
    viewVideoTags_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(labelDescViedo_->mas_bottom()).offset(20);
        make.height.equalTo(kInfoCellTagsHeight);
    });

    viewSep_ = UIView::create();
    viewSep_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    content->addSubview(viewSep_);
    viewSep_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.height.equalTo(0.5);
        make.top.equalTo(viewVideoTags_->mas_bottom()).offset(kInfoCellSeparatorGap);
        // Closes the vertical chain, so the content's height follows from its parts: 15 + 30 + 15,
        // the text, then 20 + 30 + 15 + 0.5 with tags.
        make.bottom.equalTo(content);
    });
}

void ZUVPlayViedoInfoCell::setItem(const NSObjectPtr& item) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(item);
    // Null passes and clears the row to its defaults; an object of another type leaves the row and
    // its record as they were.
    if (item && !video) return;
    item_ = video;

    auto strip = infoPersonView_;
    UIImageView_RetryLoad::loadImageWithURL_Retry(
        strip->imageViewIcon(), NSURL_Encode::URLWithEncodeString(video ? video->userHead : std::string()),
        UIImage::imageNamed("placeholder_person"), ImageLoaderOptionRefreshCached);
    strip->imageViewVip()->setHidden(!(video && video->vipFlag));
    strip->labelName()->setText(video ? video->userNick : std::string());
    strip->imageViewUserVIP()->setImage(video ? video->imageUserVip() : nullptr);
    strip->labelTime()->setText(ZUVCommonDefine::stringForPublishShow(video ? video->time() : std::nullopt));
    strip->labelNumberPlay()->setText(ZUVCommonDefine::stringForPlayCount(video ? video->playCount : 0));
    // Not animated, so a refill shows the record's state at once instead of sliding over from the
    // previous one.
    strip->viewCollection()->setVideoCollectionEnabled(video && video->favorFlag, false);

    fillDescription();
    viewVideoTags_->setLabels(video ? video->labels : std::vector<std::shared_ptr<ZUVVideoLabel>>{});
    placeTags(video && !video->labels.empty());
}

// One line stays plain text; more lines get a line spacing of 1.
void ZUVPlayViedoInfoCell::fillDescription() {
    std::string text =
        item_ ? infoCellTrimmed(NSString_Extension::decoderEmoji(item_->showDescription())) : std::string();
    auto font = MakeSystemFont(15);
    // The first height is measured without a width limit, the second wrapped to the label's width,
    // so text that wraps gives a taller box. If one line measures 18 and the wrapped text 36, 18
    // >= 36 fails and the styled branch runs.
    double oneLine = NSString_Extension::sizeWithFont(text, font).height;
    double box = NSString_Extension::sizeWithFont(text, font, infoCellDescriptionWidth()).height;
    if (oneLine >= box) {
        labelDescViedo_->setText(text);
        return;
    }
    auto style = NSParagraphStyle::create();
    style->lineSpacing = 1;
    labelDescViedo_->setAttributedText(
        NSAttributedString::create(text, {{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(style)}}));
}

// Without tags the chips take no room and the separator follows at once.
void ZUVPlayViedoInfoCell::placeTags(bool hasTags) {
    // Changes the constants of constraints made in buildViews; the 20-point gap under the
    // description stays. From the text to the separator that is 20 + 30 + 15 = 65 with tags and 20
    // without.
    viewVideoTags_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.height.equalTo(hasTags ? kInfoCellTagsHeight : 0); });
    viewSep_->mas_updateConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(viewVideoTags_->mas_bottom()).offset(hasTags ? kInfoCellSeparatorGap : 0);
    });
}

void ZUVPlayViedoInfoCell::event_tapImageViewUserVip() {
    ZUVStatisticData::defaltStat()->trackEvent(kVipBadgeEvent, std::nullopt, kVipBadgePosition, std::nullopt, nullptr);
    if (!item_) return;
    std::shared_ptr<UIViewController> owner;
    // Climbs the responder chain to the nearest view controller, whose navigation controller is
    // handed on below; a cell outside any controller's view finds none, and the tap ends there.
    for (auto responder = nextResponder(); responder && !owner; responder = responder->nextResponder())
        owner = std::dynamic_pointer_cast<UIViewController>(responder);
    if (!owner) return;
    ZUVBaseModel::gotoImageUserVipLevel(item_->changeToPersonInfo(), owner->navigationController());
}

// --- Following the uploader.

void ZUVPlayViedoInfoCell::refreshFollowItems() {
    bool followed = item_ && item_->followFlag();
    infoPersonView_->buttonFollow()->setHidden(followed);
    // The followed button needs both flags; a followed record without followBecauseOneClick shows
    // neither button.
    infoPersonView_->buttonCareCancle()->setHidden(!(followed && item_->followBecauseOneClick));
}

void ZUVPlayViedoInfoCell::changeFollowStatus(BlockChangeStatus block) {
    // Stored before the checks, so a call turned away as busy still replaces the block that the
    // pending request will run on failure.
    blockChangeFollowStatus_ = std::move(block);
    if (!item_) return;
    if (item_->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(kFollowBusyText);
        return;
    }
    auto weak = std::weak_ptr<ZUVPlayViedoInfoCell>(std::static_pointer_cast<ZUVPlayViedoInfoCell>(shared_from_this()));
    // The request settles the shared record even when the cell is gone or
    // shows another video; the cell only adds its toast and refill.
    auto sent = item_;
    ZUVVideoActionRequests::sendFollow(sent, [weak, sent](bool succeeded) {
        auto self = weak.lock();
        // The cell may hold another record by the time the reply comes; comparing it with the sent
        // one keeps a late failure from showing a toast and refilling for the wrong video.
        if (self && self->item_ == sent && !succeeded) self->changeFollowStatusFailed();
    });
    // Runs after sendFollow because it reads its flags from the record, which the send changes at
    // once.
    refreshFollowItems();
}

void ZUVPlayViedoInfoCell::changeFollowStatusFailed() {
    ZUVProgressHUD::showErrorMessageWithStatus(kFollowFailedText);
    if (blockChangeFollowStatus_) blockChangeFollowStatus_();
}

// --- Favouring the video.

void ZUVPlayViedoInfoCell::changeFavorStatus(BlockChangeStatus block) {
    blockChangeFavorStatus_ = std::move(block);
    if (!item_) return;
    if (item_->favorIng) {
        // The flag already holds the requested state while a request runs, so true means favouring
        // is in progress and false means unfavouring.
        ZUVProgressHUD::showErrorMessageWithStatus(item_->favorFlag ? kFavorBusyText : kUnfavorBusyText);
        return;
    }
    // Taken before the send, which changes the flag; the strip and the reply's toast both need the
    // wanted state.
    bool toFavor = !item_->favorFlag;
    auto self = std::static_pointer_cast<ZUVPlayViedoInfoCell>(shared_from_this());
    ZUVVideoActionRequests::sendFavor(item_, toFavor,
                                      [self, toFavor](bool succeeded) { self->changeFavorStatusFinished(succeeded, toFavor); });
    infoPersonView_->viewCollection()->setVideoCollectionEnabled(toFavor, true);
}

void ZUVPlayViedoInfoCell::changeFavorStatusFinished(bool succeeded, bool toFavor) {
    if (succeeded) {
        ZUVProgressHUD::showSuccessMessageWithStatus(toFavor ? kFavorDoneText : kUnfavorDoneText);
        return;
    }
    ZUVProgressHUD::showErrorMessageWithStatus(toFavor ? kFavorFailedText : kUnfavorFailedText);
    // The toggle was switched ahead of the reply and is not reset here; that is left to the
    // caller's refill.
    if (blockChangeFavorStatus_) blockChangeFavorStatus_();
}

// The publish form's category chooser (a panel sliding up over a dimming
// layer in the navigation controller's view) with its rows from the
// server, and the form's own table: the category row and the share row.
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSString+Trimming.h"
#include "UI/Publish/ZUVPublishViewCategoryCell.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Publish/ZUVPublishViewSelectCategoryCell.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UINavigationController.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr double kChooserCategoryRowHeight = 49;
constexpr double kChooserShareRowHeight = 100;
constexpr double kChooserSectionHeaderHeight = 15;
constexpr double kChooserPanelTitleHeight = 49;
constexpr double kChooserHairline = 0.5;
constexpr double kChooserConfirmTop = 12;
constexpr double kChooserConfirmRight = 10;
constexpr double kChooserSeparatorInset = 50;
constexpr uint32_t kChooserLineColour = 0xE8E8E8;

// Both category requests send these parameters: the user's id, or 0 when there is no user object,
// and whatever AddLoginToken adds.
Json chooserRequestParameters() {
    Json parameters = Json::object();
    auto me = ZUVPersonInfo::getMyself();
    parameters["myuid"] = me ? me->uid : 0;
    AddLoginToken(parameters);
    return parameters;
}

}  // namespace

// The panel --------------------------------------------------------------------------------

void ZUVPublishViewController::buildCategoryPanel() {
    // Inside the navigation controller's view the panel and its mask also cover the navigation
    // bar. They are then no part of the form's own view tree, so the destructor has to take them
    // out. The form's view serves as host when there is no navigation controller.
    auto navigation = navigationController();
    const UIViewPtr host = navigation ? navigation->view() : view();
    const CGRect area = host->bounds();
    const double width = area.size.width;

    auto mask = UIView::create(area);
    mask->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    mask->setAlpha(0);
    mask->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // A tap on the dimmed area runs the same action as the confirm button, so it accepts the
    // current choice and does not cancel it.
    mask->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "conformSelectCategory:"));
    host->addSubview(mask);
    maskView_ = mask;

    // The panel starts with its top at the host's lower edge, just out of sight;
    // placeCategoryPanel moves it from there.
    auto panel = UIView::create(CGRectMake(0, area.size.height, width, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    // Added after the mask, so the panel lies above it and touches on the panel do not reach the
    // mask's tap recognizer.
    host->addSubview(panel);
    categoryPadView_ = panel;

    auto title = UILabel::create(CGRectMake(0, 0, width, kChooserPanelTitleHeight));
    title->setText(kChooserTitle);
    title->setFont(UIFont::systemFontOfSize(17));
    title->setTextColor(UIColor::blackColor());
    title->setBackgroundColor(UIColor::whiteColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(title);
    auto line = UIView::create(CGRectMake(0, kChooserPanelTitleHeight, width, kChooserHairline));
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kChooserLineColour));
    panel->addSubview(line);
    // Added after the title, which spans the full width and would otherwise cover the button.
    auto confirm = buildCustomButton(std::string(kConfirmTitle), nullptr, "conformSelectCategory:");
    confirm->setFrame(CGRectMake(width - kChooserConfirmRight - kTitleButtonSize.width, kChooserConfirmTop, kTitleButtonSize.width,
                                 kTitleButtonSize.height));
    panel->addSubview(confirm);
    confirmButton_ = confirm;

    auto list = UITableView::create(CGRectMake(0, kChooserPanelTitleHeight, width, kPanelHeight - kChooserPanelTitleHeight),
                                    UITableViewStylePlain);
    list->setBackgroundColor(UIColor::whiteColor());
    list->showsVerticalScrollIndicator = false;
    list->setSeparatorColor(UIColor_Extend::colorWithRGBHex(kChooserLineColour));
    list->setSeparatorInset(UIEdgeInsetsMake(0, kChooserSeparatorInset, 0, 0));
    list->setRowHeight(ZUVPublishViewSelectCategoryCell::kHeight);
    list->registerClassForCellReuseIdentifier<ZUVPublishViewSelectCategoryCell>(
        ZUVPublishViewSelectCategoryCell::kReuseIdentifier);
    // The form is delegate and data source of this list and of its own table, which is why the
    // table callbacks below first compare the table they are given with the chooser's list.
    list->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    list->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    panel->addSubview(list);
    selectCategoryTableView_ = list;
}

// Derives the position from chooserOpen_ alone, so it can run inside the animation and on each
// layout pass with the same result. In a host 667 high the closed panel's top is at 667, and the
// open one's at 667 less kPanelHeight.
void ZUVPublishViewController::placeCategoryPanel() {
    auto panel = categoryPadView();
    auto host = panel ? panel->superview() : nullptr;
    if (!host) return;
    const CGRect area = host->bounds();
    const double top = chooserOpen_ ? area.size.height - kPanelHeight : area.size.height;
    panel->setFrame(CGRectMake(0, top, area.size.width, kPanelHeight));
    if (auto mask = maskView()) mask->setAlpha(chooserOpen_ ? 1 : 0);
}

void ZUVPublishViewController::expandSelectCatogory(bool expand) {
    if (expand) view()->endEditing(true);
    // Set before the animation starts, because placeCategoryPanel reads the flag to find the
    // target position.
    chooserOpen_ = expand;
    std::weak_ptr<ZUVPublishViewController> weakSelf = self();
    UIView::animateWithDuration(kPanelDuration, [weakSelf] {
        if (auto form = weakSelf.lock()) form->placeCategoryPanel();
    });
    if (auto list = selectCategoryTableView()) list->reloadData();
}

// Confirming changes the shown title and closes the panel. The choice itself was already stored in
// selectedCategory_ when its row was tapped, and buildDraft reads it from there.
void ZUVPublishViewController::conformSelectCategory() {
    // The title is kept in a field as well as put on the button, because cellForRowAtIndexPath
    // needs it whenever the category row is made again.
    confirmedTitle_ = selectedCategory_ ? selectedCategory_->categoryName : std::string(kChooserTitle);
    if (auto button = triggleCategory()) button->setTitle(confirmedTitle_, UIControlStateNormal);
    expandSelectCatogory(false);
}

// The rows ---------------------------------------------------------------------------------

void ZUVPublishViewController::fetchCategoryInfo() {
    // The id that buildDraft stored under the same key; 0 means that no row is to be chosen in
    // advance. It is read now and travels with the request, so the reply is matched against the
    // draft as it was when asked.
    const uint64_t draftId =
        draft_ ? static_cast<uint64_t>(JsonValue::integerValue(JsonValue::member(draft_->parameterDic, "vtid"))) : 0;
    std::weak_ptr<ZUVPublishViewController> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoTypes", chooserRequestParameters(),
        [weakSelf, draftId](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The success flag is not consulted. Without a result an empty Json goes in, and
            // loadCategoryRows still runs and adds its two fixed rows.
            if (auto form = weakSelf.lock()) form->loadCategoryRows(result ? result->dataOriginal() : Json(), false, draftId);
        });
}

// The counterpart of fetchCategoryInfo for programmes. The true it passes on makes
// loadCategoryRows read "programid" and "head" and leave out the fixed rows.
void ZUVPublishViewController::fetchWemediaProgramsInfo() {
    const uint64_t draftId =
        draft_ ? static_cast<uint64_t>(JsonValue::integerValue(JsonValue::member(draft_->parameterDic, "programid")))
               : 0;
    std::weak_ptr<ZUVPublishViewController> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetAllProgramsInfo", chooserRequestParameters(),
        [weakSelf, draftId](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto form = weakSelf.lock()) form->loadCategoryRows(result ? result->dataOriginal() : Json(), true, draftId);
        });
}

// Appends to categoryList_ without emptying it, so a second call on the same form would double the
// rows; initData starts just one fetch.
void ZUVPublishViewController::loadCategoryRows(const Json& data, bool programmes, uint64_t draftId) {
    // A reply far longer than any chooser is cut before its rows are made.
    for (const Json& element : ZUVReplyList::leading(data, ZUVReplyList::kMostPerPage)) {
        const std::string name =
            NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(JsonValue::stringValue(JsonValue::member(element, "name")));
        // Kept signed until after the check below: cast to unsigned first, an id of -1 would
        // become a huge positive number and pass.
        const int64_t id = JsonValue::integerValue(JsonValue::member(element, programmes ? "programid" : "vtid"));
        // A row without a name or an id could only publish into nothing.
        if (name.empty() || id <= 0) continue;
        auto entity = ZUVCategoryEntity::create(
            static_cast<uint64_t>(id), name,
            JsonValue::stringValue(JsonValue::member(element, programmes ? "head" : "imgUrl")));
        // Brings back a draft's category: with draftId 7 and ids 3, 7 and 9 in the reply, the
        // second row is chosen. Should the id come twice, the later row wins and the earlier one
        // is cleared, so one row at most stays marked.
        if (draftId != 0 && entity->categoryId == draftId) {
            if (selectedCategory_) selectedCategory_->selected = false;
            entity->selected = true;
            selectedCategory_ = entity;
        }
        categoryList_.push_back(entity);
    }
    if (!programmes) {
        // Both fixed rows have id 0, so the id cannot tell them apart. The form keeps a pointer to
        // the private one, and buildDraft reads its selected flag for the "private" parameter.
        privateEntity_ = ZUVCategoryEntity::create(0, kPrivateCategoryName, "privateCategory");
        categoryList_.push_back(ZUVCategoryEntity::create(0, kOtherCategoryName, "otherCategory"));
        categoryList_.push_back(privateEntity_);
    }
    if (auto list = selectCategoryTableView()) list->reloadData();
    std::weak_ptr<ZUVPublishViewController> weakSelf = self();
    // Puts the name of the draft's category on the form's row, or kChooserTitle if nothing is
    // chosen. It runs in a later turn of the main queue, and the weak pointer lets a form closed
    // in the meantime go.
    DispatchQueue::main()->async([weakSelf] {
        if (auto form = weakSelf.lock()) form->conformSelectCategory();
    });
}

// Both tables ------------------------------------------------------------------------------

int64_t ZUVPublishViewController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) {
    // The form's own table has two sections of one row each: 0 is the category row, 1 the share
    // row.
    return tableView == selectCategoryTableView() ? 1 : 2;
}

int64_t ZUVPublishViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t) {
    return tableView == selectCategoryTableView() ? static_cast<int64_t>(categoryList_.size()) : 1;
}

UITableViewCellPtr ZUVPublishViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                   NSIndexPath indexPath) {
    if (tableView == selectCategoryTableView()) {
        // The static cast relies on the class registered for this identifier in
        // buildCategoryPanel; the two must change together.
        auto row = std::static_pointer_cast<ZUVPublishViewSelectCategoryCell>(tableView->dequeueReusableCellWithIdentifierForIndexPath(
            ZUVPublishViewSelectCategoryCell::kReuseIdentifier, indexPath));
        const auto index = static_cast<std::size_t>(indexPath.row);
        row->setCategoryEntity(index < categoryList_.size() ? categoryList_[index] : nullptr);
        return row;
    }
    if (indexPath.section == 0) {
        auto row = std::static_pointer_cast<ZUVPublishViewCategoryCell>(
            tableView->dequeueReusableCellWithIdentifierForIndexPath(ZUVPublishViewCategoryCell::kReuseIdentifier, indexPath));
        // A reload may bring a different cell, so the pointer to its button is renewed here.
        // conformSelectCategory writes the title through it.
        triggleCategory_ = row->triggleBtn();
        if (auto button = row->triggleBtn()) button->setTitle(confirmedTitle_, UIControlStateNormal);
        return row;
    }
    auto row = std::static_pointer_cast<ZUVPublishViewControllerCell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(ZUVPublishViewControllerCell::kReuseIdentifier, indexPath));
    // The row is handed the form's own list pointer. buildDraft later copies that list into the
    // draft as the chosen share targets.
    row->shareList = shareList_;
    row->delegate = std::static_pointer_cast<ZUVPublishViewControllerCellDelegate>(self());
    // A row made again shows the targets the list already holds.
    for (const auto& toggle : ZUVPublishViewControllerCell::toggles())
        if (auto button = row->toggleForCode(toggle.code))
            button->setSelected(std::find(shareList_->begin(), shareList_->end(), toggle.code) != shareList_->end());
    return row;
}

double ZUVPublishViewController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                         NSIndexPath indexPath) {
    if (tableView == selectCategoryTableView()) return ZUVPublishViewSelectCategoryCell::kHeight;
    return indexPath.section == 0 ? kChooserCategoryRowHeight : kChooserShareRowHeight;
}

double ZUVPublishViewController::heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t) {
    return tableView == selectCategoryTableView() ? 0 : kChooserSectionHeaderHeight;
}

UIViewPtr ZUVPublishViewController::viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t) {
    if (tableView == selectCategoryTableView()) return nullptr;
    // A clear view of its own lets the table's grey background show as a gap above each section.
    auto header = UIView::create();
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

void ZUVPublishViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                       NSIndexPath indexPath) {
    // A null table could compare equal to a chooser pointer that is itself null, and the reload at
    // the end would then dereference it.
    if (!tableView) return;
    if (tableView == selectCategoryTableView()) {
        const auto index = static_cast<std::size_t>(indexPath.row);
        if (index < categoryList_.size()) {
            // Clearing the old row before marking the new one matters when the same row is tapped
            // twice: in the reverse order it would end up unmarked while still being
            // selectedCategory_.
            if (selectedCategory_) selectedCategory_->selected = false;
            selectedCategory_ = categoryList_[index];
            selectedCategory_->selected = true;
        }
    } else if (indexPath.section == 0) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        expandSelectCatogory(true);
    }
    tableView->reloadData();
}

// The publish button names sharing only while at least one target is chosen.
void ZUVPublishViewController::cellDidSelectButton(const std::vector<int64_t>& shareList) {
    if (auto button = shareBtn())
        button->setTitle(std::string(shareList.empty() ? kPublishTitle : kPublishAndShareTitle), UIControlStateNormal);
}

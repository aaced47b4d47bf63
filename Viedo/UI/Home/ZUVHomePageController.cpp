#include "UI/Home/ZUVHomePageController.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Log.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Player/ZUVPlayerStandInController.h"
#include "UIColor.h"
#include "UINavigationController.h"
#include "UI/Home/Recommend/ZUVRecommendCellsController.h"
#include "UIScreen.h"

void ZUVHomePageController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    configNavbar();

    // Until the feeds come, one button opens the player screen.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 200, 175, 44));
    button->setBackgroundColor(UIColor::colorWithRGBValue(0xE6453C));
    button->setTitle(std::string(ZUVPlayerStandInController::kTitle), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->addTarget(shared_from_this(), "openPlayerStandIn", UIControlEventTouchUpInside);
    view()->addSubview(button);

    // Until the recommend page comes, one button opens its cells.
    auto cells = UIButton::buttonWithType(UIButtonTypeCustom);
    cells->setFrame(CGRectMake(100, 260, 175, 44));
    cells->setBackgroundColor(UIColor::colorWithRGBValue(0xE6453C));
    cells->setTitle(std::string(ZUVRecommendCellsController::kTitle), UIControlStateNormal);
    cells->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cells->titleLabel()->setFont(MakeSystemFont(16));
    cells->addTarget(shared_from_this(), "openRecommendCells", UIControlEventTouchUpInside);
    view()->addSubview(cells);

    applyBarItems(ZUVBarItem::allSortItemsWithDefault("精选"), 0);
    loadVideoSorts();
}

void ZUVHomePageController::openRecommendCells() {
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVRecommendCellsController::create(), true);
}

void ZUVHomePageController::configNavbar() {
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x272729));
    addZUVNavigationBar();
    bar()->setBackgroundColor(UIColor::clearColor());
    bar()->addBlurveEffect();

    barSort_ = ZUVToolBarView::create(CGRectMake(0, 20, UIScreen::mainScreen()->bounds().size.width, 44));
    barSort_->setBackgroundColor(UIColor::clearColor());
    const auto& strip = barSort_->bar();
    strip->setColorNormal(UIColor_Extend::colorWithRGBHex(0xB2B2B2));
    strip->setColorSelected(UIColor_Extend::colorWithRGBHex(0xE6453C));
    std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    strip->clickCompletion = [weak](int64_t index) {
        if (auto self = weak.lock()) self->scrollViewToPage(index);
    };
    strip->sortEventCompletion = [weak](bool changed, const ZUVSortToolbar::Items& items,
                                        const std::shared_ptr<ZUVBarItem>& itemClick) {
        if (auto self = weak.lock()) self->eventSortChanged(changed, items, itemClick);
    };
    bar()->addSubview(barSort_);
}

void ZUVHomePageController::loadVideoSorts() {
    std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetHomePage", Json::object(),
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !exchanged || !result || !result->success) return;
            auto page = result->data.objectAs<ZUVHomePageModel>();
            if (!page) return;
            // The recommend page's model marks the categories with news.
            ZUVRecommendControllerModel::create()->getHomePageSuccessData(*page);
            self->recommendControllerRequestVideoSorts(page->videoTypesAll);
        });
}

void ZUVHomePageController::recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts) {
    if (sorts.empty()) return;
    ZUVSortToolbar::Items items{ZUVBarItem::itemJingXuan()};
    for (const auto& sort : sorts) {
        if (!sort) continue;
        auto item = ZUVBarItem::itemVtid(sort->vtid, sort->name);
        item->imgIconUrl = sort->imgUrl;
        item->showIconNew = sort->newFlag;
        item->newFlagTime = sort->newFlagTime;
        item->showIconHot = sort->hotFlag;
        item->hotFlagTime = sort->hotFlagTime;
        items.push_back(std::move(item));
    }
    const auto& strip = barSort_->bar();
    const int64_t selected = strip->selectIndex();
    const bool holds = selected > 0 && selected < static_cast<int64_t>(strip->items().size());
    applyBarItems(items, holds ? strip->items()[static_cast<size_t>(selected)]->vtid : 0);
}

void ZUVHomePageController::eventSortChanged(bool, const ZUVSortToolbar::Items& itemsEnd,
                                             const std::shared_ptr<ZUVBarItem>& itemClick) {
    const auto& strip = barSort_->bar();
    int64_t vtid = 0;
    if (itemClick)
        vtid = itemClick->vtid;
    else if (strip->selectIndex() >= 0 && strip->selectIndex() < static_cast<int64_t>(strip->items().size()))
        vtid = strip->items()[static_cast<size_t>(strip->selectIndex())]->vtid;
    applyBarItems(itemsEnd.empty() ? strip->items() : itemsEnd, vtid);
}

void ZUVHomePageController::applyBarItems(const ZUVSortToolbar::Items& items, int64_t vtid) {
    int64_t index = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->vtid == vtid) {
            index = static_cast<int64_t>(i);
            break;
        }
    const auto& strip = barSort_->bar();
    strip->setItems(items);
    strip->setSelectIndex(index < static_cast<int64_t>(strip->items().size()) ? index : 0);
    scrollViewToPage(strip->selectIndex());
}

void ZUVHomePageController::scrollViewToPage(int64_t index) { Log::debug("home page {} chosen", index); }

void ZUVHomePageController::openPlayerStandIn() {
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVPlayerStandInController::create(), true);
}

bool ZUVHomePageController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVHomePageController> actions{
        {"openPlayerStandIn", &ZUVHomePageController::openPlayerStandIn},
        {"openRecommendCells", &ZUVHomePageController::openRecommendCells}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVHomePageController::changeToolBarAgainSelect() { Log::debug("home tab tapped again"); }

std::shared_ptr<ZUVRecommendController> ZUVHomePageController::controllerRecommendCurrent() {
    if (!recommend_) recommend_ = ZUVRecommendController::create();
    return recommend_;
}

// The recommend page against the recommend replies: the load with its four
// follow-ups, the day-and-age check on the virtual clock, every section with
// its header and footer, change-a-batch, the taps with their routes and
// events, the live-room lookup, and the carousel's inline play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "AVPlayerLayer.h"
#include "App/Ads/ZUVCollectionFootAdThemeView.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVBaseCollectionFailedCell.h"
#include "Common/Carousel/UIPageItemView.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/ZUVRefreshGifHeader.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HomeFixtures.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "ScriptedWeb.h"
#include "TestDates.h"
#include "TextLayoutEngine.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewController.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIWindow.h"

namespace {

// The requests of one full load, home page first. The fixture stubs a reply for each key and the
// tests count requests by the same list, so a new follow-up belongs here.
const char* const kLoadKeys[] = {"GetHomePage", "GetHomeVideoTypes", "GetAdInfoInTodayRecommend",
                                 "GetRollListAfterTypes", "GetMoreVideoTypeList"};

// The home tab as the page sees it.
class RecordingHome : public ZUVRecommendControllerDelegate {
public:
    // Keeps one entry per call, so the length of the list tells how often the page reported and
    // each entry how many categories it passed.
    void recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts) override {
        sortLists.push_back(sorts.size());
    }
    void recommendControllerClickMoreVideoType(const std::shared_ptr<ZUVHomeSort>& sort) override {
        // A null category is recorded as -1, which makes it fail a comparison instead of crashing
        // the test.
        moreClicked.push_back(sort ? sort->vtid : -1);
    }
    // Tells the page that the optional question below has an answer; a test then holds the
    // carousel back by clearing `selected`.
    bool implementsRecommendControllerBarSelected() const override { return true; }
    bool recommendControllerBarSelected() const override { return selected; }

    bool selected = true;
    std::vector<std::size_t> sortLists;
    std::vector<int64_t> moreClicked;
};

// Prepares the clock, the network replies and an empty window, but opens no page. Tests can
// therefore replace replies first and call openPage() afterwards; most helpers need the page that
// it creates.
class RecommendPageTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        // Ten in the morning leaves room to advance the clock by more than two hours without
        // reaching the next day, which would trigger a different kind of reload.
        setWallDate(dateAt(2026, 3, 2, 10, 0).timeIntervalSince1970());
        // Has to be in place before the first view is built, so that all texts of the page are
        // measured by the same engine.
        TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        for (const char* key : kLoadKeys) stubReply(key, securePictures(key));
        stubReply("GetRollVideoUrl", homeFixture("GetRollVideoUrl"));
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json(Json{{"errcode", 0}}));
        // The screens the taps open load their own content; not looked at here.
        for (const char* key : {"GetVideoInfoWithFirstPage", "GetAdInfoForVideo", "GetVideoRewards", "GetHomeTopicWithFirstPage",
                                "GetTopicVideos", "GetTodayRecommend"})
            failReply(key);
        // Every picture of the fixtures: 40 x 20 pixels of blue.
        auto picture = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(40, 20));
        // Real PNG data, so the picture requests get something that can be decoded.
        auto bytes = UIImagePNGRepresentation(picture);
        stubs->stub(RequestStubs::urlStartsWith("https://img.test/"),
                    StubbedReply::bytes(std::string(bytes.begin(), bytes.end()), "image/png"));
        window = UIWindow::create();
        window->makeKeyAndVisible();
        home = std::make_shared<RecordingHome>();
    }
    // The clock runs on while the page still exists, so that work it has delayed can finish. Then
    // the stack, the window and the page are released before the base fixture takes down what they
    // use.
    void TearDown() override {
        advance(5);
        navigation = nullptr;
        window = nullptr;
        page = nullptr;
        StatisticTest::TearDown();
    }

    // The page at the root of a navigation stack, its first load shown.
    void openPage() {
        // The delegate is set before the page becomes the root, because the load that then starts
        // reports to it. The second layout pass builds the cells for the replies that have come in
        // meanwhile.
        page = ZUVRecommendController::create();
        page->delegate = home;
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        runUntilIdle();
        window->layoutIfNeeded();
    }

    // Matches the path alone, so one reply serves every query to that key. A later stub for the
    // same key takes the place of an earlier one, which lets tests change a reply in the middle.
    void stubReply(const std::string& key, const Json& reply) {
        stubs->stub(RequestStubs::pathIs("/qvapi/" + key), StubbedReply::json(reply));
    }
    // The request itself succeeds; it is the error code in the reply that refuses it.
    void failReply(const std::string& key) { stubReply(key, Json{{"errcode", -1}, {"errmsg", "no"}}); }

    // A reply fixture whose pictures come over HTTPS: plain HTTP goes only
    // to loopback addresses.
    static Json securePictures(const std::string& key) {
        std::string text = homeFixture(key).dump();
        const std::string plain = "http://img.test/";
        for (auto at = text.find(plain); at != std::string::npos; at = text.find(plain, at))
            text.replace(at, plain.size(), "https://img.test/");
        return Json::parse(text);
    }

    std::size_t requestsTo(const std::string& key) {
        std::size_t count = 0;
        // The comparison adds 0 or 1. The count covers the whole test, so expectations after a
        // second load are totals and not differences.
        for (const URLRequest& request : stubs->requests()) count += request.url.path() == "/qvapi/" + key;
        return count;
    }
    // Returns copies in the order in which the requests were sent, so a test can index them and
    // read the queries.
    std::vector<URLRequest> requestsFor(const std::string& key) {
        std::vector<URLRequest> found;
        for (const URLRequest& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) found.push_back(request);
        return found;
    }

    // Each record of `event`: value, position, route and custom dimensions.
    std::vector<std::string> events(const std::string& event) {
        // Lets records still on their way go out before they are collected.
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& query : statisticsQueries()) {
            if (queryValue(query, "e") != event) continue;
            // Joins the four values with blanks; a value the query lacks reads "<missing>", as in
            // "12 <missing> <missing> <missing>" for a record that carries a value only.
            found.push_back(queryValue(query, "v") + " " + queryValue(query, "pos") + " " +
                            queryValue(query, "route") + " " + queryValue(query, "custom_dim"));
        }
        return found;
    }

    std::shared_ptr<ZUVRecommendControllerModel> model() const { return page->modelController(); }
    std::shared_ptr<UICollectionView> collection() const { return page->collectView(); }

    // A collection keeps views only for what is on screen, so the place is scrolled into view and
    // laid out before the view is asked for. This moves the content offset as a side effect. The
    // result is null when the section has no such element.
    std::shared_ptr<UICollectionReusableView> supplementary(const char* kind, int64_t section) {
        auto attributes = collection()->layoutAttributesForSupplementaryElementOfKind(kind, {section, 0});
        if (!attributes) return nullptr;
        collection()->scrollRectToVisible(attributes->frame, false);
        window->layoutIfNeeded();
        return collection()->supplementaryViewForElementKind(kind, {section, 0});
    }
    UICollectionViewCellPtr cell(int64_t section, int64_t item) {
        // The index path takes the item first and the section second, the reverse of this helper's
        // own parameters.
        NSIndexPath path = NSIndexPath::indexPathForItem(item, section);
        auto attributes = collection()->layoutAttributesForItemAtIndexPath(path);
        if (!attributes) return nullptr;
        collection()->scrollRectToVisible(attributes->frame, false);
        window->layoutIfNeeded();
        return collection()->cellForItemAtIndexPath(path);
    }
    // Also null when the section has a header of another class, so callers check the result before
    // they use it.
    std::shared_ptr<ZUVRecommendReusableHeaderView> header(int64_t section) {
        return std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
            supplementary(UICollectionElementKindSectionHeader, section));
    }
    // Reads the model and not the cells, so it needs no scrolling, but the section must be one
    // that shows a category.
    std::vector<int64_t> videoIds(int64_t section) {
        std::vector<int64_t> ids;
        for (const auto& video : page->sortAt(section)->vinfoList) ids.push_back(video->vid);
        return ids;
    }
    std::string refreshText() const {
        auto refresh = std::dynamic_pointer_cast<ZUVRefreshGifHeader>(UIScrollView_Refresh::header(*collection()));
        // A missing header gives a text of its own; an empty string would pass the checks that
        // expect no message.
        return refresh ? refresh->labelDesc()->text() : "<no header>";
    }
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<RecordingHome> home;
    // Null until openPage() runs, and so are the helpers' ways into the model and the collection.
    std::shared_ptr<ZUVRecommendController> page;
};

// --- Loading

TEST_F(RecommendPageTest, ALoadAsksTheHomePageThenItsFourFollowUpsAndShowsThemInOneStep) {
    openPage();
    // One request each: the page must not start a second load while it appears.
    for (const char* key : kLoadKeys) EXPECT_EQ(requestsTo(key), 1u) << key;
    // The sections leave out the videos today's picks already show.
    auto types = requestsFor("GetHomeVideoTypes");
    ASSERT_EQ(types.size(), 1u);
    // The percent codes are brackets and commas, so the parameter reads [3101,3102,3103].
    EXPECT_NE(types[0].url.query().find("vids=%5B3101%2C3102%2C3103%5D"), std::string::npos) << types[0].url.query();
    EXPECT_TRUE(page->hasRequestData());
    EXPECT_EQ(home->sortLists, std::vector<std::size_t>{4}) << "the bar learns of the categories";
    EXPECT_EQ(model()->arrayRollDatas.size(), 6u);
    EXPECT_EQ(model()->arrayThemeDatas.size(), 2u) << "a leading rank-list topic is left out";
    EXPECT_EQ(model()->arraySortDatas.size(), 4u);
    // Carousel, topics, four category sections from 2 to 5, the further categories in 6 and the
    // load-failed section in 7. The index of a category section is therefore its place in
    // arraySortDatas plus two.
    EXPECT_EQ(collection()->numberOfSections(), 4 + 4);
    EXPECT_EQ(collection()->numberOfItemsInSection(7), 0) << "no load-failed cell with content";
    EXPECT_EQ(refreshText(), "");

    // A pull during a load: the newer load overtakes the older one, whose
    // home page reply sends no follow-ups.
    page->refreshHeader();
    page->refreshHeader();
    runUntilIdle();
    // One home page request from opening and two from the pulls make three. Only the opening load
    // and the last pull go on to the follow-ups, which makes two.
    EXPECT_EQ(requestsTo("GetHomePage"), 3u);
    EXPECT_EQ(requestsTo("GetHomeVideoTypes"), 2u);
    // The overtaken load must not report to the home tab either, so there is one report from
    // opening and one from the last pull.
    EXPECT_EQ(home->sortLists.size(), 2u);
    EXPECT_EQ(model()->arraySortDatas.size(), 4u);
}

TEST_F(RecommendPageTest, AFailedFollowUpLeavesOnlyItsPartOut) {
    // Replaced before the page opens, so the very first load meets the refusal while the other
    // follow-ups succeed.
    failReply("GetHomeVideoTypes");
    openPage();
    for (const char* key : kLoadKeys) EXPECT_EQ(requestsTo(key), 1u) << key;
    EXPECT_FALSE(model()->arrayRollDatas.empty());
    EXPECT_FALSE(model()->arrayThemeDatas.empty());
    // Today's picks survive the refusal of the category list, so one category section remains and
    // the collection has 1 + 4 = 5 sections.
    ASSERT_EQ(model()->arraySortDatas.size(), 1u) << "today's picks only";
    EXPECT_TRUE(model()->arraySortDatas[0]->isTodayFeatured);
    EXPECT_EQ(collection()->numberOfSections(), 1 + 4);
    EXPECT_EQ(refreshText(), "");
}

TEST_F(RecommendPageTest, AFailedHomePageShowsTheLoadFailedCellWhoseButtonLoadsAgain) {
    failReply("GetHomePage");
    openPage();
    EXPECT_EQ(requestsTo("GetHomeVideoTypes"), 0u);
    // Set after a failed load as well, so it says that a load has ended and not that there is
    // content.
    EXPECT_TRUE(page->hasRequestData());
    EXPECT_TRUE(page->showsLoadFailedCell());
    EXPECT_EQ(refreshText(), ZUVRecommendController::kLoadFailedText);
    // With no category the collection has four sections, which moves the load-failed section from
    // 7 to 3.
    auto failed = std::dynamic_pointer_cast<ZUVBaseCollectionFailedCell>(cell(3, 0));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->frame().size.height, ZUVBaseCollectionFailedCell::heightCell());

    stubReply("GetHomePage", securePictures("GetHomePage"));
    advance(1);  // the pull-down header has settled
    // The block is called by hand below, and calling an empty one would throw.
    ASSERT_TRUE(failed->loadFailedView->blockButtonEvent);
    failed->loadFailedView->blockButtonEvent();
    runUntilIdle();
    EXPECT_FALSE(page->showsLoadFailedCell());
    EXPECT_EQ(model()->arraySortDatas.size(), 4u);

    // A later failure keeps what the last load showed, and says it failed.
    failReply("GetHomePage");
    advance(1);
    page->refreshHeader();
    runUntilIdle();
    // The load-failed cell is for an empty page; with content on show, only the text of the
    // pull-down header tells of the failure.
    EXPECT_EQ(model()->arraySortDatas.size(), 4u);
    EXPECT_EQ(refreshText(), ZUVRecommendController::kLoadFailedText);
}

TEST_F(RecommendPageTest, TheDayAndAgeCheckRenewsOldCarouselAddressesAndReloadsOnANewDay) {
    openPage();
    // Checked right after the load and again an hour later: both are on the same day and under two
    // hours, so neither may send anything.
    page->refreshScrollPageVideoUrls();
    advance(3600);
    page->refreshScrollPageVideoUrls();
    runUntilIdle();
    EXPECT_EQ(requestsTo("GetHomePage"), 1u);
    EXPECT_EQ(requestsTo("GetRollVideoUrl"), 0u);

    // Past two hours: only the carousel's addresses, the collection stays.
    advance(3601);
    // 3600 and 3601 seconds make 7201, one second past the limit.
    page->refreshScrollPageVideoUrls();
    // Read before the replies are handled, while the renewal is still under way; the flag falls
    // again once it has been answered.
    EXPECT_TRUE(page->requestPageUrls());
    runUntilIdle();
    EXPECT_EQ(requestsTo("GetHomePage"), 1u);
    auto renewals = requestsFor("GetRollVideoUrl");
    ASSERT_EQ(renewals.size(), 1u);
    // Just two of the six carousel items are asked for, in the order of the carousel.
    EXPECT_NE(renewals[0].url.query().find("vids=%5B3001%2C3002%5D"), std::string::npos) << renewals[0].url.query();
    // The new address has to arrive in the model's record, since that is where the carousel takes
    // its items from.
    EXPECT_EQ(model()->arrayRollDatas[0]->mp4Url, "http://v.test/3001-new.mp4");
    EXPECT_FALSE(page->requestPageUrls());
    page->refreshScrollPageVideoUrls();
    runUntilIdle();
    EXPECT_EQ(requestsTo("GetRollVideoUrl"), 1u) << "the renewal restarted the age";
}

TEST_F(RecommendPageTest, ANewServerDayReloadsEverythingEvenWithinTwoHours) {
    // Set before the page opens, so the load is dated 23:30, half an hour before midnight.
    setWallDate(dateAt(2026, 3, 2, 23, 30).timeIntervalSince1970());
    openPage();
    advance(1200);  // 23:50
    page->refreshScrollPageVideoUrls();
    runUntilIdle();
    EXPECT_EQ(requestsTo("GetHomePage"), 1u);
    advance(1200);  // 00:10 the next day
    page->refreshScrollPageVideoUrls();
    runUntilIdle();
    // Only 2400 seconds have passed, a third of the age limit, so the change of day alone causes
    // this reload.
    EXPECT_EQ(requestsTo("GetHomePage"), 2u);
    EXPECT_EQ(requestsTo("GetHomeVideoTypes"), 2u);
    // The full load brings the carousel along, so no separate renewal may be sent.
    EXPECT_EQ(requestsTo("GetRollVideoUrl"), 0u);
}

TEST_F(RecommendPageTest, BeforeAnyLoadTheCheckDoesNothing) {
    failReply("GetHomePage");
    openPage();
    // Two days would satisfy both the day rule and the age rule, but without a successful load
    // there is nothing to measure from. The single request is the failed one from opening.
    advance(86400 * 2);
    page->refreshScrollPageVideoUrls();
    runUntilIdle();
    EXPECT_EQ(requestsTo("GetHomePage"), 1u);
}

// --- Sections

TEST_F(RecommendPageTest, EverySectionShowsItsCellsHeaderAndFooter) {
    openPage();
    auto carousel = std::dynamic_pointer_cast<ZUVRecommendHeaderCell>(cell(0, 0));
    ASSERT_NE(carousel, nullptr);
    // Compares lists of pointers: the carousel shows the model's own records, so a change to one
    // of them is seen in both places.
    EXPECT_EQ(carousel->viewPage()->imageInfos(), model()->arrayRollDatas);
    EXPECT_EQ(carousel->frame().size.height, ZUVRecommendHeaderCell::heightAll());
    auto topics = std::dynamic_pointer_cast<ZUVRecommendThemeCell>(cell(1, 0));
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->viewTheme->items(), model()->arrayThemeDatas);

    // Each check scrolls to its header first, so the order of these lookups does not matter.
    ASSERT_NE(header(2), nullptr);
    EXPECT_EQ(header(2)->labelTitle->text(), "今日精选");
    ASSERT_NE(header(4), nullptr);
    EXPECT_EQ(header(4)->labelTitle->text(), "音乐");
    EXPECT_EQ(header(4)->frame().size.height, ZUVRecommendReusableHeaderView::heightHeader());

    // A promoted item takes its slot of today's picks and is reported once.
    const auto& slots = model()->arraySortDatas[0]->adInfos;
    // Slots go by item index and a null slot means an ordinary video. The loop below needs at
    // least one promoted card to test anything, hence the demand on the first slot.
    ASSERT_TRUE(slots.size() > 0 && slots[0]);
    for (int64_t item = 0; item < 3; ++item) {
        auto card = std::dynamic_pointer_cast<ZUVRecommendListCell>(cell(2, item));
        ASSERT_NE(card, nullptr) << item;
        // The list of slots may be shorter than the three cards looked at, so the index is checked
        // before the slot is read.
        const bool promoted = static_cast<std::size_t>(item) < slots.size() && slots[static_cast<std::size_t>(item)];
        EXPECT_EQ(card->isShowAdInfo(), promoted) << item;
        // The page switches the avatar off for a promoted card and has to switch it on again when
        // the card is reused for a video.
        EXPECT_EQ(card->imageViewIcon->isUserInteractionEnabled(), !promoted) << item;
        EXPECT_NEAR(card->frame().size.width, 178.5, 1e-6);
    }
    // Each promoted record is reported once, however often its card shows.
    cell(2, 0);
    // Taken after the first card has been scrolled back into view, so a report sent on every
    // showing would appear twice.
    const auto shown = events("e3023");
    for (const auto& slot : slots) {
        if (!slot) continue;
        const std::string record = std::to_string(slot->adid) + " 1 <missing> <missing>";
        // An exact count catches a missing report as well as a repeated one.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), record), 1) << record;
    }

    // Promoted footers under the first and third categories, the holder
    // under the second; the last category's bottom line is hidden.
    auto first = std::dynamic_pointer_cast<ZUVCollectionFootAdThemeView>(
        supplementary(UICollectionElementKindSectionFooter, 3));
    // Sections 3, 4 and 5 hold the first, second and third category, because section 2 belongs to
    // today's picks.
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->lineViewBottom->isHidden());
    EXPECT_NEAR(first->frame().size.height, ZUVCollectionFootAdThemeView::heightForFoot(), 1e-6);
    auto holder = std::dynamic_pointer_cast<ZUVRecommendAdThemeFootHolderView>(
        supplementary(UICollectionElementKindSectionFooter, 4));
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->lineView->isHidden());
    auto last = std::dynamic_pointer_cast<ZUVCollectionFootAdThemeView>(
        supplementary(UICollectionElementKindSectionFooter, 5));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->lineViewBottom->isHidden());

    // Two further categories: the caption and the chip footer, no tiles.
    EXPECT_EQ(collection()->numberOfItemsInSection(6), 0);
    EXPECT_NE(std::dynamic_pointer_cast<ZUVRecommendMoreTypeHeaderView>(
                  supplementary(UICollectionElementKindSectionHeader, 6)),
              nullptr);
    auto chips = std::dynamic_pointer_cast<ZUVRecommendMoreTypeFooterView>(
        supplementary(UICollectionElementKindSectionFooter, 6));
    ASSERT_NE(chips, nullptr);
    // The footer works on the model's own list, so the record handed to its event below is one the
    // page knows.
    EXPECT_EQ(chips->items(), model()->arraySortMore);
    ASSERT_TRUE(chips->clickHomeSortEvent);
    chips->clickHomeSortEvent(model()->arraySortMore[1]);
    // The second of the further categories is the one with vtid 16; its tap goes to the home tab
    // and opens no screen here.
    EXPECT_EQ(home->moreClicked, std::vector<int64_t>{16});
}

TEST_F(RecommendPageTest, FurtherCategoriesAreChipsUpToThreeAndCellsFromFour) {
    openPage();
    auto layout = collection()->collectionViewLayout();
    struct Case {
        std::size_t count;
        int64_t items;
        double headerHeight, bottomInset;
        bool footer;
    };
    // With no further category the section takes no space at all. Three give a header and a chip
    // footer without cells; four give a cell each, and then the chip footer must go.
    for (const Case& c : {Case{0, 0, 0, 0, false}, Case{3, 0, 45, 6, true}, Case{4, 4, 45, 40, false}}) {
        SCOPED_TRACE(c.count);
        model()->arraySortMore.clear();
        for (std::size_t i = 0; i < c.count; ++i) {
            auto more = ZUVHomeSort::create();
            more->vtid = 20 + static_cast<int64_t>(i);
            more->name = "更多" + std::to_string(i);
            model()->arraySortMore.push_back(more);
        }
        // The model was changed behind the collection's back, so it has to count its sections and
        // items anew before it is asked for anything.
        collection()->reloadData();
        const int64_t section = page->moreSection();
        // The page is asked directly as data source and layout delegate, which tests its answers
        // without any scrolling.
        EXPECT_EQ(page->numberOfItemsInSection(collection(), section), c.items);
        EXPECT_EQ(page->referenceSizeForHeaderInSection(collection(), layout, section)->height, c.headerHeight);
        EXPECT_EQ(page->insetForSectionAtIndex(collection(), layout, section)->bottom, c.bottomInset);
        EXPECT_EQ(page->referenceSizeForFooterInSection(collection(), layout, section)->height > 0, c.footer);
        if (c.items) {
            EXPECT_EQ(page->sizeForItemAtIndexPath(collection(), layout, {section, 0})->height, 40);
            page->didSelectItemAtIndexPath(collection(), NSIndexPath::indexPathForItem(2, section));
            // The categories are numbered from 20, so item 2 is the one with vtid 22.
            EXPECT_EQ(home->moreClicked.back(), 22);
        }
    }
}

// --- Change a batch

TEST_F(RecommendPageTest, ChangeABatchRunsOnceAtATimeAndTakesTheNewVideos) {
    openPage();
    stubReply("GetHomeMoreVideosForType",
              {{"errcode", 0}, {"data", {{"vinfoList", {{{"vid", 4001}}, {{"vid", 4002}}}}}}});
    auto music = header(4);
    ASSERT_NE(music, nullptr);
    // A copy of the ids, needed because the batch replaces the section's list while the test still
    // has to compare with the old one.
    const auto before = videoIds(4);
    music->buttonChange->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Raised by the tap itself, before any reply; this flag is what holds back a second request
    // for the same category.
    EXPECT_TRUE(page->sortAt(4)->isRefreshingMore);
    // Looked up again, since the header view may have been replaced after the first tap.
    music = header(4);
    music->buttonChange->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Both taps are counted as events although only the first one sends a request.
    EXPECT_EQ(events("e3025"), std::vector<std::string>(2, "12 <missing> <missing> <missing>"));
    auto requests = requestsFor("GetHomeMoreVideosForType");
    ASSERT_EQ(requests.size(), 1u);
    const std::string query = requests[0].url.query();
    // The query names today's picks first and then the videos the section shows now, joined by
    // encoded commas, so the server can leave out all of them.
    std::string vids = "vids=%5B3101%2C3102%2C3103";
    for (int64_t vid : before) vids += "%2C" + std::to_string(vid);
    EXPECT_NE(query.find(vids + "%5D"), std::string::npos) << query;
    EXPECT_NE(query.find("vtid=12"), std::string::npos) << query;

    // The reply is applied half a second after it arrives.
    runUntilIdle();
    // The reply is in but still held back, so the old videos must stay on show.
    EXPECT_EQ(videoIds(4), before);
    advance(ZUVRecommendController::kBatchApplyDelay);
    EXPECT_EQ(videoIds(4), (std::vector<int64_t>{4001, 4002}));
    EXPECT_FALSE(page->sortAt(4)->isRefreshingMore);
    // The collection has to follow the model: a count left at the old number would ask for cells
    // that have no video.
    EXPECT_EQ(collection()->numberOfItemsInSection(4), 2);

    // A failed batch keeps the videos; today's picks ask for their own.
    failReply("GetMoreVideosForTodayRecommend");
    header(2)->buttonChange->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    auto today = requestsFor("GetMoreVideosForTodayRecommend");
    ASSERT_EQ(today.size(), 1u);
    EXPECT_NE(today[0].url.query().find("vids=%5B3101%2C3102%2C3103%5D"), std::string::npos);
    // A refused batch must also lower the flag, or this section could not be changed again.
    EXPECT_EQ(videoIds(2), (std::vector<int64_t>{3101, 3102, 3103}));
    EXPECT_FALSE(page->sortAt(2)->isRefreshingMore);
}

TEST_F(RecommendPageTest, ABatchArrivingAfterAReloadMovedItsCategoryGoesToThatCategoryOnly) {
    openPage();
    stubReply("GetHomeMoreVideosForType",
              {{"errcode", 0}, {"data", {{"vinfoList", {{{"vid", 4001}}, {{"vid", 4002}}}}}}});
    // Keeps the record itself, because its section number is about to change.
    auto asked = page->sortAt(4);
    page->changeMoreInSection(NSIndexPath::indexPathForItem(0, 4));
    ASSERT_TRUE(asked->isRefreshingMore);
    runUntilIdle();  // the reply is in; it applies half a second later

    // Meanwhile a reload put another category where the first one was, and
    // its own batch is asked for.
    advance(0.2);
    // Places 1 and 2 of the list are sections 3 and 4, so the category that was asked for moves
    // from section 4 to section 3.
    std::swap(model()->arraySortDatas[1], model()->arraySortDatas[2]);
    auto other = page->sortAt(4);
    ASSERT_NE(other, asked);
    const auto otherBefore = videoIds(4);
    page->changeMoreInSection(NSIndexPath::indexPathForItem(0, 4));
    // The flag belongs to the category and not to the section number, so a batch still pending for
    // the first one does not block this one.
    ASSERT_TRUE(other->isRefreshingMore);
    runUntilIdle();

    // The first reply came at 0 seconds and is due at 0.5, the second came at 0.2 and is due at
    // 0.7. This step reaches 0.5, where only the first may apply.
    advance(0.3);  // the first reply applies
    EXPECT_FALSE(asked->isRefreshingMore) << "the category asked for is done";
    // A reply filed under the section number it was asked for would have landed in section 4, on
    // the wrong category.
    EXPECT_EQ(videoIds(3), (std::vector<int64_t>{4001, 4002})) << "and has its videos where it is now";
    EXPECT_TRUE(other->isRefreshingMore) << "the other one still waits for its own batch";
    EXPECT_EQ(videoIds(4), otherBefore);
    // Brings the clock to 0.8 seconds, past the second reply's 0.7.
    advance(0.3);
    EXPECT_FALSE(other->isRefreshingMore);
    EXPECT_EQ(videoIds(4), (std::vector<int64_t>{4001, 4002}));
    EXPECT_EQ(requestsFor("GetHomeMoreVideosForType").size(), 2u);
}

TEST_F(RecommendPageTest, ARemovedVideoRebatchesItsSectionOnlyWhileItShowsTheSameCategory) {
    openPage();
    // An empty batch is enough, as this test counts requests and looks at their queries, not at
    // the videos that come back.
    stubReply("GetHomeMoreVideosForType", {{"errcode", 0}, {"data", {{"vinfoList", Json::array()}}}});
    // The page remembers this selection, and it is what tells a later removal which section to
    // renew.
    page->didSelectItemAtIndexPath(collection(), NSIndexPath::indexPathForItem(0, 4));
    advance(1);
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(top());
    ASSERT_NE(play, nullptr);
    // The page is the source of the play screen, and it is also the object that the second
    // notification below must carry to be accepted.
    EXPECT_EQ(play->source(), page);

    // Blocked on the play screen: a new batch for the music section.
    PostNotification(ZUVRecommendController::kAddToBlackListNotification);  // no object: not ours
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVRecommendController::kAddToBlackListNotification,
                                                                page);
    advance(1);
    // One request for two notifications: the one without an object must have been ignored.
    ASSERT_EQ(requestsFor("GetHomeMoreVideosForType").size(), 1u);
    EXPECT_NE(requestsFor("GetHomeMoreVideosForType")[0].url.query().find("vtid=12"), std::string::npos);

    // The list was reloaded with another category in that place: a delete
    // reported now leaves it alone.
    std::swap(model()->arraySortDatas[2], model()->arraySortDatas[3]);
    ASSERT_TRUE(play->DeleteVideoCompletion);
    // Section 4 now shows the category from place 3 of the list, not the one that was opened, so
    // the request count has to stay at one.
    play->DeleteVideoCompletion(3201);
    advance(1);
    EXPECT_EQ(requestsFor("GetHomeMoreVideosForType").size(), 1u);
    std::swap(model()->arraySortDatas[2], model()->arraySortDatas[3]);
    // The same call with the lists back in place does send a request, so the earlier silence came
    // from the changed category and not from the callback.
    play->DeleteVideoCompletion(3201);
    advance(1);
    EXPECT_EQ(requestsFor("GetHomeMoreVideosForType").size(), 2u);
}

// --- Taps

TEST_F(RecommendPageTest, EachTapOpensItsPageWithItsRouteAndEvent) {
    // The web page opens on the scripted web engine: a unit test starts no
    // real one.
    ScriptedWeb::install();
    openPage();
    // Returns to the page without animation and lets a second pass, so the next tap starts from
    // the root with nothing still moving.
    auto back = [&] {
        navigation->popToRootViewControllerAnimated(false);
        advance(1);
    };

    // A category card: A01:501:<section>:A07#<vtid>:<row>.
    page->didSelectItemAtIndexPath(collection(), NSIndexPath::indexPathForItem(0, 3));
    advance(1);
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(top());
    ASSERT_NE(play, nullptr);
    // Sections count from 501 at today's picks, which makes section 3 read 502; rows count from
    // 500, so the first card ends in 500.
    EXPECT_EQ(play->route, "A01:501:502:A07#11:500");
    EXPECT_EQ(play->infoViedo(), page->sortAt(3)->vinfoList[0]);
    // The page keeps the place of the tap, and a removal on the play screen later relies on it.
    EXPECT_EQ(page->selectedIndexPath(), NSIndexPath::indexPathForItem(0, 3));
    back();

    // A promoted card of today's picks opens its ad, not a video.
    page->didSelectItemAtIndexPath(collection(), NSIndexPath::indexPathForItem(0, 2));
    advance(1);
    // Asks only that no player opened, because what an ad opens depends on its record.
    EXPECT_EQ(std::dynamic_pointer_cast<ZUVPlayController>(top()), nullptr);
    back();

    // The more buttons: today's picks screen, or the category in the bar.
    header(2)->buttonMore->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    auto today = std::dynamic_pointer_cast<ZUVTodayFeaturesViewController>(top());
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->route, "A01:501:501:A07#0:102");
    back();
    header(4)->buttonMore->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // This button hands the category to the home tab and pushes no screen, so there is nothing to
    // go back from.
    EXPECT_EQ(home->moreClicked, std::vector<int64_t>{12});

    // The second topic of the strip.
    page->gotoThemeRemomend(model()->arrayThemeDatas[1]);
    advance(1);
    auto topic = std::dynamic_pointer_cast<ZUVThemeCarouselController>(top());
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->route, "A01:501:102:A08:502");
    back();

    // Carousel items with the switch off: topic, video, web page.
    const auto& roll = model()->arrayRollDatas;
    // No carousel cell is passed, and autoplay is off in this fixture. The tapped video below
    // therefore opens its play screen instead of playing in place.
    page->scrollPageDidSelectItemInfo(roll[1], nullptr);
    advance(1);
    topic = std::dynamic_pointer_cast<ZUVThemeCarouselController>(top());
    ASSERT_NE(topic, nullptr);
    // Two topics are opened in this test and both use the same controller class, so the topic's
    // number is checked as well as the route.
    EXPECT_EQ(topic->infoTopic()->tid, 501);
    EXPECT_EQ(topic->route, "A01:501:105");
    back();
    page->scrollPageDidSelectItemInfo(roll[0], nullptr);
    advance(1);
    play = std::dynamic_pointer_cast<ZUVPlayController>(top());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->infoViedo()->vid, 3001);
    EXPECT_EQ(play->route, "A01:501:105");
    back();
    page->scrollPageDidSelectItemInfo(roll[2], nullptr);
    advance(1);
    auto web = std::dynamic_pointer_cast<ZUVWebViewController>(top());
    ASSERT_NE(web, nullptr);
    back();
    // An ad address that is no web page (a local file) opens nothing.
    auto shown = top();
    // Changes the record in the model itself, so it has to come after the web page case, which
    // needs the original address.
    roll[2]->adurl = "file:///etc/passwd";
    page->scrollPageDidSelectItemInfo(roll[2], nullptr);
    advance(1);
    // The same controller must still be on top, which rules out any new screen and not just a web
    // page.
    EXPECT_EQ(top(), shown);
    // A live room while signed out: the sign-in card and no event.
    page->scrollPageDidSelectItemInfo(roll[5], nullptr);
    advance(1);

    // One line for each screen opened, in the order of the taps. The promoted card, the category's
    // more button, the local file and the live room leave no line here.
    const std::vector<std::string> expected = {
        "<missing> A01:501:502:A07#11:500 A01:501:502:A07#11:500 {\"s0002\":\"A10\"}",
        "<missing> A01:501:501:A07#0:102 A01:501:501:A07#0:102 {\"s0002\":\"A13\"}",
        "<missing> A01:501:102:A08:502 A01:501:102:A08:502 {\"s0002\":\"A09#502\"}",
        "<missing> A01:501:105 A01:501:105 {\"s0002\":\"A09#501\"}",
        "<missing> A01:501:105 A01:501:105 {\"s0002\":\"A10\"}",
        "<missing> A01:501:105 A01:501:105 {\"s0018\":\"40\"}",
    };
    auto opened = events("e3001");
    // The screens opened send their own page events too; ours lead with A01.
    std::vector<std::string> ours;
    // Keeps records whose position or route starts with A01 and drops those whose s0002 starts
    // with A07, so only the page's own events are compared.
    for (const auto& record : opened)
        if (record.find(" A01:") != std::string::npos && record.find("s0002\":\"A07") == std::string::npos)
            ours.push_back(record);
    EXPECT_EQ(ours, expected);
    // The sign-in card comes before any lookup, so no request for the room may have gone out.
    EXPECT_EQ(requestsTo(ZUVLiveRoomLookup::kApiKey), 0u);
}

TEST_F(RecommendPageTest, TheLiveRoomLookupChecksTheAnchorIdAndTheRoomStatus) {
    openPage();
    // Gives an empty string while no toast is visible, so a text left over from an earlier toast
    // cannot satisfy a check.
    auto toast = [] { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; };
    // An id that is no number, or too big for one, sends nothing.
    for (const char* memberid : {"88a01", "", "99999999999999999999"}) {
        // "88a01" starts with digits, so reading only the leading number would wrongly accept it.
        // Twenty nines exceed even an unsigned 64-bit integer, whose largest value is
        // 18446744073709551615.
        SCOPED_TRACE(memberid);
        page->lookUpLiveRoom(memberid, "A01:501:105");
        runUntilIdle();
        EXPECT_EQ(toast(), ZUVLiveRoomLookup::kLookupBroken);
        // Gives the toast time to go, so each id has to raise its own.
        advance(3);
    }
    EXPECT_EQ(requestsTo(ZUVLiveRoomLookup::kApiKey), 0u);

    // The reply succeeds, but its status leads to an alert instead of a room; a refused reply,
    // tried further down, ends in a toast.
    stubReply(ZUVLiveRoomLookup::kApiKey, {{"errcode", 0}, {"data", {{"liveData", {{"status", 12}}}}}});
    page->lookUpLiveRoom("88001", "A01:501:105");
    runUntilIdle();
    auto lookups = requestsFor(ZUVLiveRoomLookup::kApiKey);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_NE(lookups[0].url.query().find("memberid=88001"), std::string::npos);
    // The alert is added straight to the window, so it is searched for among the window's
    // subviews.
    std::shared_ptr<ZUVAlert> alert;
    for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<ZUVAlert>(view)) alert = found;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>("查看该主播信息异常,稍后重试"));
    // Taken away by hand so that it does not lie over the window during the next lookup.
    alert->removeFromSuperview();

    failReply(ZUVLiveRoomLookup::kApiKey);
    page->lookUpLiveRoom("88001", "A01:501:105");
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVLiveRoomLookup::kLookupFailed);
}

// --- The carousel

class RecommendPagePlayTest : public RecommendPageTest {
protected:
    // Autoplay is switched on after the common setup and before any test opens the page, so the
    // first load already sees it.
    void SetUp() override {
        RecommendPageTest::SetUp();
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"HomePageAutoPlay", 1}});
    }
    void TearDown() override {
        // The player is shared by the whole process, so it is stopped while the page it plays in
        // still exists, and no play runs on into the next test.
        ZUVPlayerView::sharedPlayerView()->stop();
        RecommendPageTest::TearDown();
    }
    // Null while there is no carousel cell, so tests assert it before they read the carousel.
    std::shared_ptr<UIPageCollectionView> pages() {
        auto carousel = page->carouselCell();
        return carousel ? carousel->viewPage() : nullptr;
    }
    std::shared_ptr<ZUVPlayerView> player() const { return ZUVPlayerView::sharedPlayerView(); }
};

// The test streams cannot load here: each play that starts ends in the
// load-failed reaction, which these tests look at as well.
TEST_F(RecommendPagePlayTest, TheFirstVideoStartsByItselfAfterTheLoadAndAFailedStreamResumesPaging) {
    openPage();
    page->changeStatusForPageScroll();
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->isShowControllerRecommend);
    // The page is loaded and on show, yet the start has to wait for its delay; the clock has not
    // moved since the status change.
    EXPECT_TRUE(events("e3007").empty()) << "not before the start delay";
    advance(ZUVRecommendController::kCarouselStartDelay);
    auto started = events("e3007");
    ASSERT_FALSE(started.empty());
    // Only the first record is compared. Its s0010 entry marks a play that began by itself, and a
    // play after a tap lacks it.
    EXPECT_EQ(started.front(), "3001 <missing> <missing> {\"s0010\":1}");
    ASSERT_NE(pages(), nullptr);
    EXPECT_FALSE(page->hasPlayed) << "the stream failed and the player stopped";
    // A playing video holds the paging, so a duration above zero shows that the failure handed
    // control back to the carousel.
    EXPECT_GT(pages()->duration(), 0) << "the carousel pages again";
}

TEST_F(RecommendPagePlayTest, AutoplayEndsWhenTheCarouselWrapsButATapStillPlays) {
    openPage();
    page->changeStatusForPageScroll();
    advance(ZUVRecommendController::kCarouselStartDelay);
    ASSERT_NE(pages(), nullptr);
    // Stopped before the events are counted, so no running play can add to the number that later
    // checks build on.
    page->stop();
    const std::size_t before = events("e3007").size();

    // From the last item round to the first: no autoplay from now on.
    const auto& roll = model()->arrayRollDatas;
    // The page is told of the last item and then of the first, as if the carousel had moved; the
    // change from last to first is what counts as a full round.
    page->scrollPageToInfo(roll.back(), pages()->currentPageItemViewCenter(), nullptr);
    page->scrollPageToInfo(roll.front(), pages()->currentPageItemViewCenter(), nullptr);
    EXPECT_FALSE(page->needAutoPlay());
    // The first item is a video and would have started here had autoplay still been on.
    EXPECT_EQ(events("e3007").size(), before);

    // A tap plays the video in place, without the autoplay mark.
    pages()->scrollToItemIndex(0, false);
    runUntilIdle();
    // The carousel cell is passed this time, which gives the video a place to play in, so no play
    // screen opens.
    page->scrollPageDidSelectItemInfo(roll.front(), page->carouselCell());
    auto played = events("e3007");
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_EQ(played.back(), "3001 <missing> <missing> <missing>");
    // The source tells a play the user asked for from one that began by itself.
    EXPECT_EQ(page->playSource, ZUVPlaySourceUser);
}

TEST_F(RecommendPagePlayTest, NothingStartsWhileAnotherPageIsSelectedOrTheCarouselIsScrolledAway) {
    // Has to be set before the page opens, because the page asks the home tab when its load is
    // done.
    home->selected = false;
    openPage();
    advance(1);
    EXPECT_TRUE(events("e3007").empty()) << "the recommend page is not the selected one";
    home->selected = true;
    page->changeStatusForPageScroll();
    // Called directly and checked without advancing the clock, so this start does not go through
    // the delay.
    page->configScrollViewPageInfo();
    EXPECT_EQ(events("e3007").size(), 1u);

    collection()->setContentOffset(CGPointMake(0, 800));
    // Scrolling 800 points takes the carousel off the screen, and the flag has to fall with the
    // scroll itself, as no time passes in between.
    EXPECT_FALSE(ZUVDataManager::sharedDataManager()->isShowControllerRecommend);
}

TEST_F(RecommendPagePlayTest, TheCarouselPlayIsMutedUnlessTheStoredChoiceSaysOtherwise) {
    openPage();
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The state of the player before the call, the stored choice, and the muting expected
    // afterwards.
    struct Case {
        bool readBefore, mutedBefore, openVolume, muted;
    };
    // While the choice has not been read, the stored value decides: a stored false mutes, a stored
    // true does not, whatever the player had before. Once it has been read the player keeps its
    // state, so {true, true, true} stays muted although the stored value asks for sound.
    for (const Case& c : {Case{false, false, false, true}, Case{false, true, true, false},
                          Case{true, true, true, true}, Case{true, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.readBefore) + std::to_string(c.mutedBefore) + std::to_string(c.openVolume));
        // The player is shared and each round leaves its flag raised, so both values are set
        // afresh for every case.
        player()->isReadCloseVolume = c.readBefore;
        player()->setIsCloseVolume(c.mutedBefore);
        defaults->setBool(c.openVolume, ZUVPlayerView::kKeyOpenVolume);
        page->configPlayViewControl();
        EXPECT_EQ(player()->isCloseVolume(), c.muted);
        // Raised by the first call, so the stored choice is read once and later changes to the
        // player's muting are not overwritten.
        EXPECT_TRUE(player()->isReadCloseVolume);
        EXPECT_TRUE(player()->isPagePlay());
        EXPECT_EQ(player()->videoGravity(), AVLayerVideoGravityResizeAspectFill);
    }
}

}  // namespace

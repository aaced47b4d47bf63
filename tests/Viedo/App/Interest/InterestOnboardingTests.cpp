// The interest onboarding: when it shows across launches, what the page
// lets a user do before and after a gender choice, what finishing sends
// and stores, and how the category page shows an empty or failed load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../UI/Account/LoginServiceTestFixture.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Interest/ZUVCustomInterestCell.h"
#include "App/Interest/ZUVCustomInterestController.h"
#include "App/Interest/ZUVCustomInterestFailedCell.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/Interest/ZUVCustomVtTypes.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Finger.h"
#include "NSBundle.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UIColor.h"
#include "UIScreen.h"

namespace {

using Onboarding = ZUVCustomInterestController;

// Fixture with a signed-in user for whom every condition for the onboarding holds: known uid,
// applied configuration, gender 0 and a network. The helpers drive the page by finger taps and
// read the outcome from the stubbed requests, the events and the category table, so a test can
// take one condition away or replace one answer.
class InterestOnboardingTest : public LoginServiceTestFixture {
protected:
    static constexpr int64_t kUid = 5151;
    static constexpr const char* kToken = "tok-5151";

    void SetUp() override {
        // The base set-up comes first, as the lines below use what it provides, such as the stubs
        // and the manager.
        LoginServiceTestFixture::SetUp();
        // A splash ad may open a topic page, which loads its topic.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetHomeTopicWithFirstPage"),
                   StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.1.0");
        // Token, sign-in state and person record are set separately. The requests checked below
        // carry this token and uid.
        ZUVLoginToken::setLoginToken(kToken, kUid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kUid;
        ZUVPersonInfo::setMyself(myself);
        // Gender 0 counts as unknown, which the onboarding needs. This and the next two lines are
        // the conditions that the first test breaks one at a time.
        manager->setVersionInfo({{"gender", 0}});
        manager->isFailedForGetAppConfigInfo = false;
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        // Default answers under which both finishing calls succeed at the first try. A test that
        // wants failures answers the same keys again before it opens the page.
        answer(Onboarding::kSetGenderKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
        answer(Onboarding::kLikeVideoTypeKey, StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
        // Four categories in an order the tests rely on: item 0 is 3, item 1 is 5, item 2 is 7 and
        // item 3 is 12.
        answerCategories({{"errcode", 0}, {"data", categories({3, 5, 7, 12})}});
    }

    void TearDown() override {
        // The fixture and the window both hold the page, so both let go of it, and the loop is
        // drained before the services are torn down.
        page.reset();
        window->setRootViewController(nullptr);
        runUntilIdle();
        LoginServiceTestFixture::TearDown();
    }

    // Builds the server's list from ids. The name contains the id, so a cell's label tells which
    // category it shows; the image address is left empty.
    static Json categories(const std::vector<int64_t>& vtids) {
        Json list = Json::array();
        for (int64_t vtid : vtids)
            list.push_back({{"vtid", vtid}, {"name", "分类" + std::to_string(vtid)}, {"imgUrl", ""}});
        return list;
    }

    void answerCategories(const Json& reply) { answer("GetVideoTypes", StubbedReply::json(reply)); }

    // The page as the launch opens it: the window's root.
    void open(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo = nullptr) {
        // The ad has to be set before the page becomes the root, since the layout that follows
        // loads its view. Without an argument the page opens with no ad.
        page = Onboarding::create();
        page->setAdInfo(adInfo);
        window->setRootViewController(page);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    void chooseGender(bool male) {
        // Taps the real button, so the page's own handler runs, including the slide to the
        // category page.
        finger.tap(male ? page->controllerGender->buttonMan : page->controllerGender->buttonWoman);
        // One second covers the scroll animation. The layout after it creates the category cells
        // and the drain delivers the category reply.
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    std::shared_ptr<ZUVCustomInterestCell> categoryCell(int64_t item) {
        // A collection view hands out cells for laid-out items, so the layout is brought up to
        // date first. The result is null if the item has no cell or one of another class.
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVCustomInterestCell>(
            page->controllerInterest->collectionView->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }

    std::shared_ptr<ZUVCustomInterestFailedCell> failedRow() {
        auto collection = page->controllerInterest->collectionView;
        window->layoutIfNeeded();
        // The failed row is the sole item looked for in section 1, the categories being in section
        // 0. With no item there, asking for a cell would be asking for an index path that does not
        // exist.
        if (collection->numberOfItemsInSection(1) == 0) return nullptr;
        return std::dynamic_pointer_cast<ZUVCustomInterestFailedCell>(
            collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 1)));
    }

    bool tabBarIsRoot() const {
        auto navigation = std::dynamic_pointer_cast<ZUVBaseNavigationController>(window->rootViewController());
        // Looks at the bottom of the navigation stack and not at its top, because a splash ad may
        // have pushed a topic page over the tab bar.
        return navigation &&
               std::dynamic_pointer_cast<ZUVMainTabBarController>(navigation->viewControllers().front()) != nullptr;
    }

    // The "pos" values of one event in the order sent. For "e3002" they name the page shown, for
    // "e3001" the page and the button, as in "A28:104".
    std::vector<std::string> positionsOf(const std::string& event) {
        std::vector<std::string> positions;
        for (const auto& query : eventQueries(event)) positions.push_back(queryValue(query, "pos"));
        return positions;
    }

    // Writes the stored bar as "vtid:sortindex" pairs divided by spaces, so one string comparison
    // checks the ids, their order and their indexes. An empty table gives an empty string.
    static std::string storedOrder() {
        std::string text;
        for (const auto& item : ZUVDbBarItem::allSortItemsFromDB())
            text += (text.empty() ? "" : " ") + std::to_string(item->vtid) + ":" + std::to_string(item->sortindex);
        return text;
    }

    Finger finger;
    std::shared_ptr<Onboarding> page;
};

// showCustomInterest() also records the version it is asked about, so the order of the calls
// matters: the first call for a version answers false and later ones may answer true.
TEST_F(InterestOnboardingTest, ShowsFromTheSecondLaunchOfAVersionOnceAndOnlyWhenEverythingAllows) {
    EXPECT_FALSE(ZUVCustomInterestModel::showCustomInterest()) << "the first launch of a version only records it";
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(ZUVCustomInterestModel::kVersionKey), "2.1.0");

    // A condition that keeps the page away, with the step that brings it about and the step that
    // lifts it again.
    struct Blocker {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    auto myself = ZUVPersonInfo::getMyself();
    // Every row is checked twice, blocked and then free. The true after undo() shows that the
    // false came from this one condition, and that being refused does not use up the showing.
    for (const Blocker& blocker : std::vector<Blocker>{
             {"visitor", [&] { myself->uid = 0; }, [&] { myself->uid = kUid; }},
             {"no configuration", [&] { manager->isFailedForGetAppConfigInfo = true; },
              [&] { manager->isFailedForGetAppConfigInfo = false; }},
             {"gender known", [&] { manager->setVersionInfo({{"gender", 2}}); },
              [&] { manager->setVersionInfo({{"gender", nullptr}}); }},  // null counts as unknown
             {"no network", [] { Reachability::sharedReachability()->setStatus(ReachabilityStatusNotReachable); },
              [] { Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWWAN); }},
         }) {
        blocker.apply();
        EXPECT_FALSE(ZUVCustomInterestModel::showCustomInterest()) << blocker.what;
        blocker.undo();
        EXPECT_TRUE(ZUVCustomInterestModel::showCustomInterest()) << "once " << blocker.what << " is gone";
    }

    // From here on the same version answers false although nothing blocks it, and nothing was
    // tapped on the page.
    open();  // the page counts as shown as soon as it loads
    EXPECT_FALSE(ZUVCustomInterestModel::showCustomInterest()) << "later launches of the version";

    // A new version starts the count again, so the false and true below repeat the pattern of the
    // version before.
    NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "2.2.0");
    EXPECT_FALSE(ZUVCustomInterestModel::showCustomInterest()) << "first launch of the upgrade";
    EXPECT_TRUE(ZUVCustomInterestModel::showCustomInterest()) << "second launch of the upgrade";
}

TEST_F(InterestOnboardingTest, BeforeAGenderOnlySkippingWorks) {
    open();
    EXPECT_EQ(positionsOf("e3002"), std::vector<std::string>{"A28"});
    EXPECT_FALSE(page->buttonGotoApp->isEnabled());

    // The two taps and the drag are all tries to get past the gender page. They are judged
    // together below: no scrolling, no new root and no further event.
    finger.tap(page->buttonGotoApp);
    finger.tap(page->buttonInterest);
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // A quick swipe to the left across nearly the whole width, which would turn the page if
    // scrolling were allowed.
    finger.drag(CGPointMake(screen.width - 20, 300), CGPointMake(20, 300), 0.2);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(page->baseScrollView->contentOffset().x, 0);
    EXPECT_EQ(window->rootViewController(), page);
    EXPECT_EQ(requestsTo("/qvapi/GetVideoTypes"), 0u) << "the category page loads nothing yet";
    // Still the one event from opening the page, so the category page was not counted as shown.
    EXPECT_EQ(positionsOf("e3002").size(), 1u);
    EXPECT_TRUE(positionsOf("e3001").empty());

    finger.tap(page->buttonSkip);
    runUntilIdle();
    EXPECT_TRUE(tabBarIsRoot());
    // Skipping is recorded against the gender page, A28, and neither of the two finishing requests
    // is sent.
    EXPECT_EQ(positionsOf("e3001"), std::vector<std::string>{"A28:104"});
    EXPECT_EQ(requestsTo("/qvapi/UserSetGender"), 0u);
    EXPECT_EQ(requestsTo("/qvapi/LikeVideoType"), 0u);
}

// Takes the full path with a change of mind in the middle: choose, tick, go back, choose again,
// finish. It checks that the last gender is sent, that the ticks survive and that the table is
// rewritten in the right order.
TEST_F(InterestOnboardingTest, FinishingSendsTheChoicesAndPutsTheTickedCategoriesFirst) {
    // The stored order is read from the database at the end, so without an open queue the test
    // could show nothing.
    auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
    ASSERT_TRUE(queue);
    open();
    chooseGender(false);
    EXPECT_TRUE(page->buttonGotoApp->isEnabled());
    // An offset of one screen width means that the second page is in view.
    EXPECT_EQ(page->baseScrollView->contentOffset().x, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(positionsOf("e3002"), (std::vector<std::string>{"A28", "A29"}));
    EXPECT_TRUE(page->buttonSkip->isHidden());
    ASSERT_EQ(requestsTo("/qvapi/GetVideoTypes"), 1u);
    for (const auto& request : stubs->requests()) {
        if (request.url.path() == "/qvapi/GetVideoTypes") {
            EXPECT_EQ(queryValue(queryPairs(request.url.query()), "myuid"), std::to_string(kUid));
        }
    }

    // Ticking flips the look at once; a second tap unticks.
    auto five = categoryCell(1);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->labelItem->text(), "分类5");
    EXPECT_DOUBLE_EQ(five->baseImageView->layer()->borderWidth(), 0.5);
    // Items 1 and 3 are categories 5 and 12 and stay ticked. Item 0 is tapped twice, so category 3
    // ends as it began.
    for (int64_t item : {1, 3, 0, 0}) {
        finger.tap(categoryCell(item));
        runUntilIdle();
    }
    // The cell is fetched afresh after the taps, since an update may have put another cell in its
    // place. A ticked cell has a border of 1.0 and an unticked one 0.5.
    auto ticked = categoryCell(1);
    EXPECT_DOUBLE_EQ(ticked->baseImageView->layer()->borderWidth(), 1.0);
    EXPECT_TRUE(ticked->labelItem->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0xE6453C)));
    EXPECT_DOUBLE_EQ(categoryCell(0)->baseImageView->layer()->borderWidth(), 0.5);

    finger.tap(page->buttonSex);  // back to the gender page for a change of mind
    advance(1);
    EXPECT_EQ(page->baseScrollView->contentOffset().x, 0);
    EXPECT_FALSE(page->buttonSkip->isHidden());
    chooseGender(true);  // the loaded categories stay
    // Still one request in all: coming back to the category page reuses the list, and with it the
    // ticks made before.
    EXPECT_EQ(requestsTo("/qvapi/GetVideoTypes"), 1u);
    EXPECT_TRUE(categoryCell(3)->info()->selected);

    finger.tap(page->buttonGotoApp);
    runUntilIdle();
    auto genders = bodiesSentTo(Onboarding::kSetGenderKey);
    // One request although a gender was chosen twice. Nothing is sent while the user is choosing,
    // and the value 1 is that of the second choice, male.
    ASSERT_EQ(genders.size(), 1u);
    EXPECT_EQ(genders[0]["gender"], 1);
    EXPECT_EQ(genders[0]["token"], kToken);
    auto likes = bodiesSentTo(Onboarding::kLikeVideoTypeKey);
    ASSERT_EQ(likes.size(), 1u);
    // The ids travel as one string holding a list, not as a JSON array.
    EXPECT_EQ(likes[0]["vtids"], "[5,12]");
    // The ticked 5 and 12 move to the front in their own order and the unticked 3 and 7 follow in
    // theirs. The indexes run on from 0 without a gap.
    EXPECT_EQ(storedOrder(), "5:0 12:1 3:2 7:3");
    EXPECT_TRUE(ZUVDbBarItem::hasSortByUser());
    EXPECT_EQ(positionsOf("e3001"), std::vector<std::string>{"A29:102"});
    EXPECT_TRUE(tabBarIsRoot());
}

TEST_F(InterestOnboardingTest, FailedCallsAreRetriedOnceAndTheFlowGoesOn) {
    // Two kinds of failure: one call gets no reply and the other gets a reply with an error code.
    // Both must lead to a second try.
    answer(Onboarding::kSetGenderKey, StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    answer(Onboarding::kLikeVideoTypeKey, StubbedReply::json({{"errcode", -1}, {"errmsg", "失败"}}));
    open();
    chooseGender(true);
    finger.tap(categoryCell(2));
    runUntilIdle();
    finger.tap(page->buttonGotoApp);
    runUntilIdle();
    // Two requests each means the first try and one retry. The retry of the categories sends the
    // same choice, item 2, which is category 7.
    EXPECT_EQ(bodiesSentTo(Onboarding::kSetGenderKey).size(), 2u);
    EXPECT_EQ(bodiesSentTo(Onboarding::kLikeVideoTypeKey).size(), 2u);
    EXPECT_EQ(bodiesSentTo(Onboarding::kLikeVideoTypeKey).back()["vtids"], "[7]");
    EXPECT_TRUE(tabBarIsRoot());
}

TEST_F(InterestOnboardingTest, NoTickSendsOnlyTheGenderAndLeavesTheBarAlone) {
    open();
    chooseGender(true);
    finger.tap(page->buttonGotoApp);
    runUntilIdle();
    EXPECT_EQ(bodiesSentTo(Onboarding::kSetGenderKey).size(), 1u);
    // Without a tick there is no list to send, and the bar is neither stored nor marked as sorted
    // by the user.
    EXPECT_EQ(requestsTo("/qvapi/LikeVideoType"), 0u);
    EXPECT_EQ(storedOrder(), "");
    EXPECT_FALSE(ZUVDbBarItem::hasSortByUser());
    EXPECT_TRUE(tabBarIsRoot());
}

TEST_F(InterestOnboardingTest, AnEmptyOrFailedCategoryReplyShowsTheFailedRowWhichRetries) {
    // An empty list, a value that is no list and an error code: all three have to end in the same
    // failed row.
    for (const Json& reply : {Json{{"errcode", 0}, {"data", Json::array()}}, Json{{"errcode", 0}, {"data", "x"}},
                              Json{{"errcode", -3}, {"errmsg", "忙"}}}) {
        SCOPED_TRACE(reply.dump());
        answerCategories(reply);
        open();
        EXPECT_FALSE(failedRow()) << "nothing before a gender choice";
        chooseGender(true);
        auto row = failedRow();
        ASSERT_TRUE(row);
        // The categories' section stays empty next to the failed row, even for the reply whose
        // data is a text.
        EXPECT_EQ(page->controllerInterest->collectionView->numberOfItemsInSection(0), 0);

        // The good answer is put in place before the tap, so the retry is the first request to get
        // it.
        answerCategories({{"errcode", 0}, {"data", categories({3, 5})}});
        // Requests of earlier rounds are still counted, so the tap is measured by the difference.
        size_t loadsBefore = requestsTo("/qvapi/GetVideoTypes");
        finger.tap(row->loadFailedView->buttonClick);
        advance(1);
        runUntilIdle();
        EXPECT_EQ(requestsTo("/qvapi/GetVideoTypes"), loadsBefore + 1) << "the retry button loads again";
        EXPECT_FALSE(failedRow());
        EXPECT_EQ(page->controllerInterest->collectionView->numberOfItemsInSection(0), 2);
        // Takes the page out of the window before the next round opens a new one.
        window->setRootViewController(nullptr);
        runUntilIdle();
    }
}

TEST_F(InterestOnboardingTest, ATappedSplashAdReplacesThePageOnlyWhenItHasATarget) {
    // The ad's own onlyForShow() decides what is expected. For an ad that is just shown the page
    // must stay the root; for one with a target the tab bar takes its place.
    for (int32_t type : {0, static_cast<int32_t>(ZUVLaunchAdTypeTopic)}) {
        SCOPED_TRACE(type);
        auto ad = ZUVLaunchAdInfo::create();
        ad->kpAdId = 801;
        ad->kpAdType = type;
        ad->kpAdTopicId = 501;
        open(ad);
        // Searched by tag from the window, so it is found wherever in the window's view tree it
        // was added.
        auto adView = std::dynamic_pointer_cast<ZUVLaunchAdView>(window->viewWithTag(ZUVLaunchAdView::kShownTag));
        ASSERT_TRUE(adView) << "the ad lies over the page";
        adView->tapAdImage();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(tabBarIsRoot(), !ad->onlyForShow());
        EXPECT_EQ(window->rootViewController() == page, ad->onlyForShow());
        // Leaving through the ad must not count as finishing, so no gender is sent.
        EXPECT_EQ(requestsTo("/qvapi/UserSetGender"), 0u);
        window->setRootViewController(nullptr);
        runUntilIdle();
    }
}

}  // namespace

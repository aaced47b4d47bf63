// The list of the recommend page's cells against the recommend replies:
// every section in place with its header and footer, promoted items in
// their today's-picks slots, and covers arriving through the image loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "Common/Carousel/UIPageItemView.h"
#include "Finger.h"
#include "HomeFixtures.h"
#include "Reachability.h"
#include "TextLayoutEngine.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"
#include "UI/Home/Recommend/ZUVRecommendCellsController.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewController.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// Names the five replies that fill the page. Each entry serves as both the fixture's name and the
// last part of the request path, so "GetHomePage" answers "/qvapi/GetHomePage". A key the load
// asks for but that is not listed here would go without its fixture.
const char* const kReplyKeys[] = {"GetHomePage", "GetHomeVideoTypes", "GetAdInfoInTodayRecommend",
                                  "GetRollListAfterTypes", "GetMoreVideoTypeList"};

// Loads the whole page against stubbed replies before each test body starts. SetUp stubs the
// replies and pictures, puts the controller on screen and drains the pending work, so the tests
// find the model filled and use it as the expected value for what the views show. The helpers
// scroll an element into view and hand back its live view; the tests cast that to the expected
// class, and a wrong class gives null and fails the assertion.
class RecommendCellsControllerTest : public ApiClientTest {
protected:
    void SetUp() override {
        ApiClientTest::SetUp();
        // Chosen before the window and controller exist, so the page's text is measured by this
        // engine from the first layout on.
        TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
        // With a connection reported, requests go out to the stubs instead of being answered from
        // stored replies.
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        stubs = RequestStubs::shared();
        for (const char* key : kReplyKeys)
            stubs->stub(RequestStubs::pathIs(std::string("/qvapi/") + key), StubbedReply::json(securePictures(key)));
        // Every picture of the fixtures: 40 x 20 pixels of blue.
        auto picture = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(40, 20));
        auto bytes = UIImagePNGRepresentation(picture);
        // Matching by prefix lets one stub serve every picture whatever its file name. The prefix
        // has to stay the same as the one securePictures writes.
        stubs->stub(RequestStubs::urlStartsWith("https://img.test/"),
                    StubbedReply::bytes(std::string(bytes.begin(), bytes.end()), "image/png"));

        window = UIWindow::create();
        window->makeKeyAndVisible();
        // Created only after the stubs are in place, because the load runs within SetUp.
        controller = ZUVRecommendCellsController::create();
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        // The first layout puts the page up, this lets the replies arrive, and the second layout
        // places the sections they brought. Without the second one the tests would start on a
        // stale layout.
        runUntilIdle();
        window->layoutIfNeeded();
    }

    // A reply fixture whose pictures come over HTTPS: plain HTTP goes only
    // to loopback addresses.
    static Json securePictures(const std::string& key) {
        // Working on the reply's text reaches addresses in any field at any depth without naming
        // the fields.
        std::string text = homeFixture(key).dump();
        const std::string plain = "http://img.test/";
        for (auto at = text.find(plain); at != std::string::npos; at = text.find(plain, at))
            text.replace(at, plain.size(), "https://img.test/");
        return Json::parse(text);
    }

    std::shared_ptr<UICollectionView> collection() const { return controller->collectView(); }

    // The supplementary view of a section, scrolled into view first.
    std::shared_ptr<UICollectionReusableView> supplementary(const char* kind, int64_t section) {
        // Layout attributes exist for elements off screen too, whereas a view exists only once its
        // element is visible. So the frame is taken from the layout, scrolled to without
        // animation, and the layout pass then creates the view. Null means the section has no such
        // element.
        auto attributes = collection()->layoutAttributesForSupplementaryElementOfKind(kind, {section, 0});
        if (!attributes) return nullptr;
        collection()->scrollRectToVisible(attributes->frame, false);
        window->layoutIfNeeded();
        return collection()->supplementaryViewForElementKind(kind, {section, 0});
    }
    // Works like supplementary, but takes the section first while the index path takes the item
    // first. A later call may scroll this cell away and let it be reused, so check a cell before
    // fetching the next.
    UICollectionViewCellPtr cell(int64_t section, int64_t item) {
        NSIndexPath path = NSIndexPath::indexPathForItem(item, section);
        auto attributes = collection()->layoutAttributesForItemAtIndexPath(path);
        if (!attributes) return nullptr;
        collection()->scrollRectToVisible(attributes->frame, false);
        window->layoutIfNeeded();
        return collection()->cellForItemAtIndexPath(path);
    }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVRecommendCellsController> controller;
};

TEST_F(RecommendCellsControllerTest, EverySectionShowsItsCellsHeaderAndFooter) {
    auto model = controller->model();
    ASSERT_FALSE(model->arrayRollDatas.empty());
    ASSERT_EQ(model->arraySortDatas.size(), 4u);  // today's picks and three categories
    ASSERT_EQ(model->arraySortMore.size(), 2u);
    // One carousel, one topic strip, four sections from arraySortDatas and one for the further
    // categories: 1 + 1 + 4 + 1 = 7. Entry i of arraySortDatas is therefore section i + 2.
    EXPECT_EQ(collection()->numberOfSections(), 7);

    auto carousel = std::dynamic_pointer_cast<ZUVRecommendHeaderCell>(cell(0, 0));
    ASSERT_NE(carousel, nullptr);
    // The lists hold shared pointers, so equality means the view shows the model's own items, not
    // equal copies.
    EXPECT_EQ(carousel->viewPage()->imageInfos(), model->arrayRollDatas);
    EXPECT_EQ(carousel->frame().size.height, ZUVRecommendHeaderCell::heightAll());

    auto topics = std::dynamic_pointer_cast<ZUVRecommendThemeCell>(cell(1, 0));
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->viewTheme->items(), model->arrayThemeDatas);

    auto today = std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
        supplementary(UICollectionElementKindSectionHeader, 2));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->labelTitle->text(), "今日精选");
    auto music = std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
        supplementary(UICollectionElementKindSectionHeader, 4));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->labelTitle->text(), "音乐");

    // A promoted item takes its slot of today's picks; the other cards show videos.
    const auto& slots = model->arraySortDatas[0]->adInfos;
    for (int64_t item = 0; item < static_cast<int64_t>(model->arraySortDatas[0]->vinfoList.size()); ++item) {
        auto card = std::dynamic_pointer_cast<ZUVRecommendListCell>(cell(2, item));
        ASSERT_NE(card, nullptr) << item;
        // The slot list may be shorter than the video list, and a null entry is a video's own
        // slot, so the size is checked before indexing. With ads in slots 0 and 2 only, item 1
        // must show its video.
        bool promoted = static_cast<std::size_t>(item) < slots.size() && slots[static_cast<std::size_t>(item)];
        EXPECT_EQ(card->isShowAdInfo(), promoted) << item;
        EXPECT_EQ(card->imageViewTuiguang->isHidden(), !promoted) << item;
        EXPECT_NEAR(card->frame().size.width, ZUVRecommendListCell::widthForCell(), 1e-6);
    }
    // Keeps the loop above from passing on a fixture without ads, where the promoted case would go
    // untested.
    ASSERT_TRUE(slots.size() > 0 && slots[0]) << "the fixture promotes the first slot";

    // The last category's hairline is hidden; the others show theirs.
    auto holder = std::dynamic_pointer_cast<ZUVRecommendAdThemeFootHolderView>(
        supplementary(UICollectionElementKindSectionFooter, 3));
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->lineView->isHidden());
    // Section 5 is entry 3, the last of the four; section 3 above is the first category after
    // today's picks.
    auto lastHolder = std::dynamic_pointer_cast<ZUVRecommendAdThemeFootHolderView>(
        supplementary(UICollectionElementKindSectionFooter, 5));
    ASSERT_NE(lastHolder, nullptr);
    EXPECT_TRUE(lastHolder->lineView->isHidden());

    // Two further categories: the caption and the chip footer, no tiles.
    EXPECT_EQ(collection()->numberOfItemsInSection(6), 0);
    EXPECT_NE(std::dynamic_pointer_cast<ZUVRecommendMoreTypeHeaderView>(
                  supplementary(UICollectionElementKindSectionHeader, 6)),
              nullptr);
    auto chips = std::dynamic_pointer_cast<ZUVRecommendMoreTypeFooterView>(
        supplementary(UICollectionElementKindSectionFooter, 6));
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->items(), model->arraySortMore);
}

TEST_F(RecommendCellsControllerTest, CarouselPicturesArriveThroughTheImageLoader) {
    auto carousel = std::dynamic_pointer_cast<ZUVRecommendHeaderCell>(cell(0, 0));
    ASSERT_NE(carousel, nullptr);
    // Scrolling the cell into view may start picture requests, so they are finished before the
    // image is read.
    runUntilIdle();
    auto content = std::dynamic_pointer_cast<UIPageItemView>(carousel->viewPage()->currentPageItemViewCenter());
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->info(), nullptr);
    EXPECT_EQ(content->info()->imgUrl, "https://img.test/3001.jpg");
    auto image = content->imageViewIcon()->image();
    ASSERT_NE(image, nullptr);
    // Size in points times scale gives pixels, so the check holds at any screen scale: 20 points
    // at scale 2 is 40.
    EXPECT_DOUBLE_EQ(image->size().width * image->scale(), 40);
    EXPECT_DOUBLE_EQ(image->size().height * image->scale(), 20);
}

TEST_F(RecommendCellsControllerTest, TheTodaysPicksMoreButtonOpensTheTodaysPicksScreen) {
    // An empty successful list is enough, since the test checks that the screen opens and asks,
    // not what it shows.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetTodayRecommend"), StubbedReply::json(Json{{"errcode", 0}, {"data", Json::array()}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json(Json{{"errcode", 0}}));
    // A push needs a navigation stack, which SetUp does not provide. It starts with one
    // controller, so the counts below read 1 for nothing opened and 2 for one screen opened.
    auto navigation = UINavigationController::createWithRootViewController(controller);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();

    // Other categories' more buttons are not this list's to answer.
    auto music = std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
        supplementary(UICollectionElementKindSectionHeader, 4));
    ASSERT_NE(music, nullptr);
    music->buttonMore->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // A header reused for today's picks answers with the one target.
    auto today = std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
        supplementary(UICollectionElementKindSectionHeader, 2));
    ASSERT_NE(today, nullptr);
    // A target added again on each reuse would make one tap open the screen more than once.
    EXPECT_EQ(today->buttonMore->allTargets().size(), 1u);
    today->buttonMore->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto screen = std::dynamic_pointer_cast<ZUVTodayFeaturesViewController>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->route, "A01:501:501:A07#0:102");
    runUntilIdle();
    bool asked = false;
    for (const URLRequest& request : stubs->requests())
        asked = asked || request.url.path() == "/qvapi/GetTodayRecommend";
    EXPECT_TRUE(asked);
}

TEST_F(RecommendCellsControllerTest, ATappedTopicOpensItsTopicPage) {
    // The request fails on purpose: the page must then get its topic from the tapped item, not
    // from a reply.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomeTopicWithFirstPage"),
                StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json(Json{{"errcode", 0}}));
    auto navigation = UINavigationController::createWithRootViewController(controller);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();

    auto strip = std::dynamic_pointer_cast<ZUVRecommendThemeCell>(cell(1, 0));
    ASSERT_NE(strip, nullptr);
    // The second topic is tapped, so a page that opened the first one regardless would fail.
    ASSERT_GE(strip->viewTheme->items().size(), 2u);
    auto topic = strip->viewTheme->items()[1];
    auto picture = strip->viewTheme->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
    ASSERT_NE(picture, nullptr);
    Finger().tap(picture);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<ZUVThemeCarouselController>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infoTopic(), topic);
    bool asked = false;
    // Path and topic id must match on the same request; for topic 502 the query has to contain
    // "tid=502".
    for (const URLRequest& request : stubs->requests())
        asked = asked || (request.url.path() == "/qvapi/GetHomeTopicWithFirstPage" &&
                          request.url.query().find("tid=" + std::to_string(topic->tid)) != std::string::npos);
    EXPECT_TRUE(asked);
}

}  // namespace

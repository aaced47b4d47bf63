// The search page against a real server on 127.0.0.1: the history kept in
// the database (written as typed, one row per text, newest first), its
// filter by transliteration as the person types, its delete button; the
// search sent with "key" as typed behind the HUD; the reply installed with
// the load-more footer only when more videos exist, and the nothing-found
// footer; "取消" back to the root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/DB/ZUVDbSearchHistory.h"
#include "Finger.h"
#include "NSIndexPath.h"
#include "SoftwareKeyboard.h"
#include "ToastHUD.h"
#include "UILabel.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Model/ZUVResult+Search.h"
#include "UI/Search/Rows/ZUVSearchHeaderCell.h"
#include "UI/Search/Rows/ZUVSearchHistoryCell.h"
#include "UI/Search/ZUVHomeSearchController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"

namespace {

// Types into the search page's real search bar, lets the loopback server answer, and compares
// three things: the "key" values sent, the history rows in the database, and what the table and
// its footers show. The page moves between two states, history and results: focusing the bar
// brings up the history, and submitting leads to the results. The helpers follow that path, and
// settle() has to run after an action before its outcome is read, except where a test wants to
// catch the moment before the reply. The last test needs no page and checks the static sizes and
// rules of the rows.
constexpr const char* kSearchPath = "/qvapi/HomeSearch";

class SearchPageTest : public LoopbackPageTest {
protected:
    // The transforms must be registered before a reply is handled. The empty answer gives tests
    // that never set their own a well-formed reply.
    void SetUp() override {
        LoopbackPageTest::SetUp();
        ZUVResult_Search::registerSearchResultTransforms();
        answerSearch(0, 0);
    }
    void releasePages() override {
        page = nullptr;
        navigation = nullptr;
    }

    // Opens the page over a root screen, as the lists tab does.
    void openPage() {
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        page = ZUVHomeSearchController::create();
        page->route = "A20:102";
        navigation->pushViewController(page, false);
        settle();
    }
    // Replies are taken in first, then a second passes for animations and delayed work; layout
    // follows, and the last run picks up anything those steps queued.
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    static Json video(int64_t vid) { return {{"vid", vid}, {"des", "猫 " + std::to_string(vid)}, {"uid", 20001}}; }
    // The standing "HomeSearch" answer: `videos` videos of `total` found.
    void answerSearch(int64_t videos, int64_t total) {
        // The list length and the total are set apart, so a reply can claim more videos than it
        // carries, as with 20 of 21.
        Json list = Json::array();
        for (int64_t i = 0; i < videos; ++i) list.push_back(video(3001 + i));
        server.replyJson("GET", kSearchPath,
                         Json{{"errcode", 0},
                              {"data", {{"SearchedVideoCnt", total}, {"videoInfoList", list}, {"adInfo", Json::array()}}}}
                             .dump());
    }

    // Types into the focused bar; "\n" is the search key.
    void typeInBar(const std::string& text) {
        // Keys go to whatever has the focus, so the bar must have it; a bar that is already
        // focused is left alone, so its state is not started afresh.
        if (!page->searchbar->isSearchFieldFirstResponder()) page->searchbar->becomeFirstResponder();
        Finger::type(text);
        settle();
    }
    // Clears the bar after focusing it, as text left from an earlier search would otherwise stand
    // in front of the new text.
    void search(const std::string& text) {
        page->searchbar->becomeFirstResponder();
        page->searchbar->setText("");
        typeInBar(text + "\n");
    }

    // Keeps the keys in order of arrival, including empty ones and surrounding blanks, so the size
    // also counts the searches sent.
    std::vector<std::string> keysSent() const {
        std::vector<std::string> keys;
        for (const auto& request : server.requests())
            if (request.path == kSearchPath) keys.push_back(queryValue(queryPairs(request.query), "key"));
        return keys;
    }
    // The texts of the history rows the table shows.
    std::vector<std::string> shownHistory() {
        // Builds the texts through the page's own data source, so rows off screen count too. A row
        // of another cell class shows up as "?" and makes the comparison fail visibly.
        std::vector<std::string> texts;
        auto table = page->tableView;
        for (int64_t row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<ZUVSearchHistoryCell>(
                page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)));
            texts.push_back(cell ? cell->labelDesc->text() : "?");
        }
        return texts;
    }
    // Gives "" both for no footer and for a footer whose first subview is no label, so an empty
    // result means that no message is shown.
    std::string footerText() const {
        auto footer = page->tableView->tableFooterView();
        if (!footer || footer->subviews().empty()) return "";
        auto label = std::dynamic_pointer_cast<UILabel>(footer->subviews()[0]);
        return label ? label->text() : "";
    }
    bool loadMoreAttached() const { return UIScrollView_Refresh::footer(*page->tableView) != nullptr; }
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVHomeSearchController> page;
    Finger finger;
};

TEST_F(SearchPageTest, ASearchIsStoredAndSentAsTypedAndABlankOneOnlyToasts) {
    openPage();
    EXPECT_TRUE(page->searchbar->isSearchFieldFirstResponder()) << "the keyboard is up on arrival";
    EXPECT_EQ(page->typeShow, ZUVHomeSearchController::TypeShowHistory);
    EXPECT_TRUE(page->isShowing) << "focusing shows 取消";

    search(" cat ");
    EXPECT_EQ(keysSent(), (std::vector<std::string>{" cat "}));
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (std::vector<std::string>{" cat "}));
    EXPECT_FALSE(page->searchbar->isSearchFieldFirstResponder());
    EXPECT_EQ(page->typeShow, ZUVHomeSearchController::TypeShowResults);

    page->searchbar->becomeFirstResponder();
    page->searchbar->setText("");
    // Typed directly and not through typeInBar(), which would settle and let a second pass before
    // the toast is looked at.
    Finger::type("   \n");
    EXPECT_EQ(toast(), ZUVHomeSearchController::kInvalidTextToast);
    settle();
    EXPECT_EQ(keysSent().size(), 1u) << "nothing sent for blanks";
    // Focusing the bar had switched the page to the history, so this shows that a blank search
    // still ends in the results state.
    EXPECT_EQ(page->typeShow, ZUVHomeSearchController::TypeShowResults);

    search("猫");
    // Searched a second time, " cat " moves above "猫" without adding a row; its blanks are part of
    // the stored text.
    search(" cat ");
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (std::vector<std::string>{" cat ", "猫"}))
        << "the same text again is one row, now first";

    // "<null>" counts as no text: nothing kept, "key" empty.
    search("<null>");
    // The search does go out, but with an empty key, and the history stays at its two rows.
    EXPECT_EQ(keysSent().back(), "");
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt).size(), 2u);
}

TEST_F(SearchPageTest, TheHistoryFiltersAsThePersonTypesAndLosesDeletedRows) {
    // "猫" goes in first and again last, so it must end up as one row at the top. A second passes
    // after each insert to keep the times apart.
    for (const char* text : {"猫", "Hello", "你好", "猫"}) {
        ZUVDbSearchHistory::insertSearchHistory(std::string(text));
        advance(1);
    }
    openPage();
    EXPECT_EQ(shownHistory(), (std::vector<std::string>{"猫", "你好", "Hello"}));

    struct Case {
        const char* typed;
        std::vector<std::string> shown;
    };
    // "ni hao" matches and "nihao" does not, so the blank between the syllables counts. "ELL"
    // finds "Hello", so case is ignored and a match may start inside a word.
    for (const Case& c : {Case{"ni", {"你好"}}, Case{"ni hao", {"你好"}}, Case{"nihao", {}}, Case{"ELL", {"Hello"}},
                          Case{"mao", {"猫"}}}) {
        page->searchbar->setText("");
        typeInBar(c.typed);
        EXPECT_EQ(shownHistory(), c.shown) << c.typed;
    }
    // Three steps back remove the "mao" of the last case and leave the bar empty.
    Finger::deleteBackward(3);
    settle();
    EXPECT_EQ(shownHistory(), (std::vector<std::string>{"猫", "你好", "Hello"})) << "an empty bar shows them all";

    // The delete button carries its row; the row goes from table and store.
    auto cell = std::dynamic_pointer_cast<ZUVSearchHistoryCell>(
        page->cellForRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(cell);
    // Row 1 is "你好", between the other two, so the check afterwards shows that just the chosen row
    // went.
    cell->buttonDelete->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(shownHistory(), (std::vector<std::string>{"猫", "Hello"}));
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (std::vector<std::string>{"猫", "Hello"}));

    // A tap on a row searches its text without moving it.
    page->didSelectRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(1, 0));
    settle();
    EXPECT_EQ(keysSent(), (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(page->searchbar->text(), "Hello");
    EXPECT_FALSE(page->searchbar->isSearchFieldFirstResponder());
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (std::vector<std::string>{"猫", "Hello"}));
}

TEST_F(SearchPageTest, TheReplyDecidesTheLoadMoreAndNothingFoundFooters) {
    openPage();
    struct Case {
        int64_t videos;
        int64_t total;
        bool loadMore;
        const char* footer;
    };
    // The boundary lies between 20 of 20 and 20 of 21: the load-more footer appears when the total
    // exceeds the videos received. The last case has neither videos nor load-more, only the
    // message.
    for (const Case& c : {Case{20, 20, false, ""}, Case{20, 21, true, ""}, Case{0, 0, false, "未找到该结果"}}) {
        answerSearch(c.videos, c.total);
        search("猫");
        EXPECT_EQ(loadMoreAttached(), c.loadMore) << c.total;
        EXPECT_EQ(footerText(), c.footer) << c.total;
        EXPECT_EQ(page->arrayViedos.size(), static_cast<std::size_t>(c.videos));
        EXPECT_EQ(page->itemSearch->SearchedVideoCnt, c.total);
        // createHud() is used here to reach the HUD the page itself shows; having no superview
        // means it is off the screen.
        EXPECT_FALSE(ZUVProgressHUD::createHud()->superview()) << "the HUD closes with the reply";
    }

    // Focusing the bar again drops the results and both footers.
    answerSearch(20, 21);
    search("猫");
    ASSERT_TRUE(loadMoreAttached());
    page->searchbar->becomeFirstResponder();
    settle();
    EXPECT_FALSE(loadMoreAttached());
    EXPECT_TRUE(page->arrayViedos.empty());
    EXPECT_EQ(page->typeShow, ZUVHomeSearchController::TypeShowHistory);
    // Focusing empties the video list but leaves the record of the last search in place.
    EXPECT_TRUE(page->itemSearch) << "the last record stays for the full lists";

    // A reply whose data is not an object finds nothing, without a crash.
    server.replyJson("GET", kSearchPath, R"({"errcode":0,"data":[1,2]})");
    search("猫");
    EXPECT_EQ(footerText(), ZUVHomeSearchController::kNothingFoundText);
}

TEST_F(SearchPageTest, CancelClosesTheHUDAndLeavesForTheRoot) {
    openPage();
    page->searchbar->setText("猫");
    // Called directly, with no settling, so the request is still open and the HUD still up when
    // cancel is pressed.
    page->searchUserAndVideoMatch("猫");
    EXPECT_TRUE(ZUVProgressHUD::createHud()->superview());
    EXPECT_EQ(ZUVProgressHUD::createHud()->title(), ZUVHomeSearchController::kSearchingStatus);
    page->buttonCancleClick();
    EXPECT_FALSE(ZUVProgressHUD::createHud()->superview());
    EXPECT_EQ(page->searchbar->text(), "");
    EXPECT_FALSE(page->isShowing);
    settle();
    // One controller left on the stack means that the root is showing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// A plain TEST, as these are static functions that need neither window nor server. The button
// first appears at 4 entries, and the second argument suppresses it however large the count.
TEST(SearchRowsTest, RowSizesAndTheShowAllRule) {
    EXPECT_EQ(ZUVSearchHistoryCell::heightForCell(), 55);
    EXPECT_EQ(ZUVSearchHeaderCell::heightForCell(), 30);
    EXPECT_FALSE(ZUVSearchHeaderCell::showsAllButton(3, false));
    EXPECT_TRUE(ZUVSearchHeaderCell::showsAllButton(4, false));
    EXPECT_FALSE(ZUVSearchHeaderCell::showsAllButton(40, true)) << "never in the videos' section";
}

}  // namespace

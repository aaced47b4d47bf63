/*
 * Checks the search history, where a text is stored once with the time of its last search and a
 * tone-less pinyin form that keywords are matched on. Answers come newest first, so the tests
 * advance the clock between inserts to fix the order. The last test leaves the single-threaded
 * setting and lets jobs write both history tables from worker threads, then counts what arrived.
 */
#include <atomic>
#include <set>

#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVDbSearchHistory.h"
#include "DatabaseTest.h"
#include "DispatchQueue.h"

namespace {

using SearchTexts = std::vector<std::string>;

class SearchHistoryTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(openAppDatabase());
    }
};

TEST_F(SearchHistoryTest, SearchesAreMatchedByTheirToneLessPinyin) {
    ZUVDbSearchHistory::insertSearchHistory("猫");
    advance(1);
    ZUVDbSearchHistory::insertSearchHistory("Cat 猫咪");
    advance(1);
    ZUVDbSearchHistory::insertSearchHistory("狗");
    // Latin letters are kept with their case, and each Chinese character becomes one syllable set
    // off by a space. That is how "mao" finds a text that was typed with characters.
    EXPECT_EQ(firstText("SELECT searchlike FROM ZUVDbSearchHistory WHERE desc = 'Cat 猫咪'"), "Cat mao mi");

    struct Case {
        std::optional<std::string> keyword;
        SearchTexts found;
    };
    const Case cases[] = {
        {"mao", {"Cat 猫咪", "猫"}},
        {"MAO", {"Cat 猫咪", "猫"}},
        {"猫", {"Cat 猫咪", "猫"}},
        {"cat", {"Cat 猫咪"}},
        {"gou", {"狗"}},
        {"niu", {}},
        // A wildcard typed by the user matches like one.
        {"m_o", {"Cat 猫咪", "猫"}},
        // Null-like keywords answer the whole history, newest first.
        {std::nullopt, {"狗", "Cat 猫咪", "猫"}},
        {"", {"狗", "Cat 猫咪", "猫"}},
        {" \t", {"狗", "Cat 猫咪", "猫"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZUVDbSearchHistory::searchHistory(c.keyword), c.found) << c.keyword.value_or("(none)");
}

TEST_F(SearchHistoryTest, SearchingAgainMovesTheTextToTheTopAndNullLikeTextsAreIgnored) {
    ZUVDbSearchHistory::insertSearchHistory("猫");
    advance(1);
    ZUVDbSearchHistory::insertSearchHistory("狗");
    advance(1);
    ZUVDbSearchHistory::insertSearchHistory("猫");
    for (const std::optional<std::string>& nullLike : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                       std::optional<std::string>{"  "}}) {
        ZUVDbSearchHistory::insertSearchHistory(nullLike);
        // Deleting a null-like text answers true but removes nothing: both rows are still there
        // below.
        EXPECT_TRUE(ZUVDbSearchHistory::deleteSearchHistory(nullLike));
    }
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (SearchTexts{"猫", "狗"}));
    EXPECT_EQ(rowCount("ZUVDbSearchHistory"), 2);
    // The first text was written at second 0 and again at second 2. The stored time is the later
    // one, and the count of 2 above shows that its row was replaced, not added to.
    EXPECT_EQ(std::stod(*firstText("SELECT time FROM ZUVDbSearchHistory WHERE desc = '猫'")), kDefaultStartDate + 2);

    // Quotes and SQL in a search are only text.
    ZUVDbSearchHistory::insertSearchHistory("x'); DROP TABLE ZUVDbSearchHistory; --");
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt).size(), 3u);
    EXPECT_TRUE(ZUVDbSearchHistory::deleteSearchHistory("x'); DROP TABLE ZUVDbSearchHistory; --"));
    EXPECT_TRUE(ZUVDbSearchHistory::deleteSearchHistory("狗"));
    EXPECT_EQ(ZUVDbSearchHistory::searchHistory(std::nullopt), (SearchTexts{"猫"}));
}

// Background writers of the search page and the player at once, on the
// real thread pool: every write lands, and a text written from several
// threads is stored once.
TEST_F(SearchHistoryTest, WritersOnTheGlobalQueueAreSerialised) {
    // Until this is switched off, global jobs run on the main loop, where the writers could not
    // overlap.
    DispatchQueue::setGlobalJobsRunOnMainLoop(false);
    constexpr int kJobs = 8;
    constexpr int kWritesPerJob = 10;
    std::atomic<int> finished{0};
    for (int job = 0; job < kJobs; ++job) {
        // The job number is captured by value, because the loop variable is gone when the job
        // runs. The counter may be captured by reference, as runUntilIdle() below waits while it
        // is still in scope.
        dispatchToGlobalThenMain(
            [job] {
                for (int i = 0; i < kWritesPerJob; ++i) {
                    ZUVDbSearchHistory::insertSearchHistory("shared " + std::to_string(i));
                    ZUVDbSearchHistory::insertSearchHistory("job " + std::to_string(job) + " " + std::to_string(i));
                    // Gives each job its own range, 1 to 10 for job 0 up to 701 to 710 for job 7.
                    // No vid repeats, and none is 0, which would not be recorded.
                    ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(uint64_t(job * 100 + i + 1));
                    ZUVDbSearchHistory::searchHistory("shared");
                }
            },
            [&finished] { ++finished; });
    }
    runUntilIdle();
    // The setting is static and would carry over into later tests, so it is put back once the jobs
    // are done.
    DispatchQueue::setGlobalJobsRunOnMainLoop(true);

    EXPECT_EQ(finished, kJobs);
    auto texts = ZUVDbSearchHistory::searchHistory(std::nullopt);
    // The 8 jobs share 10 texts and write 10 of their own each, which makes 10 + 80 = 90 rows. A
    // shared text stored twice would raise the count.
    EXPECT_EQ(texts.size(), size_t(kWritesPerJob + kJobs * kWritesPerJob));
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
    EXPECT_EQ(rowCount("ZUVDbPlayHistory_Live"), kJobs * kWritesPerJob);
}

}  // namespace

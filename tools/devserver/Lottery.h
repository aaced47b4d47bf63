#pragma once
// The snatch-treasure lottery of the local server. Each prize's goods is
// sold in issues: the running issue sells copies (each carries a snatch
// number from 10000001 up, and who bought it and whom the tip went to); a
// sold-out issue counts down three minutes to its draw; an issue whose draw
// time has passed is drawn at the next update(): its lucky number follows
// from the issue and its stand-in public draw number ("sscIssue"; no
// outside lottery is asked), and whoever holds that number wins.
//
// Made the same way from the catalogue's prizes on every start: per goods
// two drawn issues before each prize, the prize's own issue (drawn, lucky
// number as the prize says), one issue counting down (its draw three minutes
// after open() first sees it) and a running one half sold. The development
// account (its phone given by setDevelopmentPhone) holds the copy that won
// the prize's issue and copies in the running issue. saved() and restore()
// carry every issue over a restart. Not thread-safe: it lives in the
// catalogue, under the server's lock.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Json.h"

struct CataloguePrize;

struct LotteryCopy {
    int64_t number = 0;
    int64_t buyer = 0;          // a catalogue person or an account; 0 for the development account
    bool developmentAccount = false;
    int64_t tipped = 0;         // the person the tip that bought it went to
    int64_t time = 0;           // bought, seconds since 1970
};

struct LotteryIssue {
    enum State : int64_t { Running = 0, Counting = 1, Drawn = 2 };

    int64_t issue = 0;
    int64_t goodsid = 0;
    std::string goodsName;
    int64_t totalCnt = 0;
    State state = Running;
    int64_t endTime = 0;  // the draw; 0 while running
    int64_t luckyNumber = 0;
    std::string sscIssue;
    std::vector<LotteryCopy> copies;

    int64_t remainCnt() const { return totalCnt - static_cast<int64_t>(copies.size()); }
    // The holder of the lucky number; null before the draw.
    const LotteryCopy* winningCopy() const;
};

class Lottery {
public:
    static constexpr int64_t kFirstNumber = 10000001;
    static constexpr int64_t kCountdownSeconds = 180;
    static constexpr int64_t kMostCopiesPerBuy = 10000;

    // `people`: the catalogue's people's uids, who bought and were tipped.
    Lottery(const std::vector<CataloguePrize>& prizes, const std::vector<int64_t>& people);

    void setDevelopmentPhone(std::string phone) { developmentPhone_ = std::move(phone); }
    // How long a sold-out issue counts down to its draw (kCountdownSeconds
    // unless the server is told otherwise); at least one second.
    void setCountdownSeconds(int64_t seconds) { countdownSeconds_ = std::max<int64_t>(seconds, 1); }
    int64_t countdownSeconds() const { return countdownSeconds_; }
    const std::string& developmentPhone() const { return developmentPhone_; }

    // Starts the count-down of an issue that has no draw time yet, and
    // draws what is due.
    void open(double now);
    // Draws every counting issue whose time has passed.
    void update(double now);

    // `count` copies of the goods' running issue for `buyer` (tipping
    // `tipped`): as many as are left, the issue counting down when sold out
    // and the next one opened. Answers the numbers given; none for an
    // unknown goods or a count below 1.
    std::vector<int64_t> buy(int64_t goodsid, int64_t buyer, int64_t tipped, int64_t count, double now);

    const std::vector<LotteryIssue>& issues() const { return issues_; }
    const LotteryIssue* issue(int64_t issue) const;
    // The goods' issue on sale; null for an unknown goods.
    const LotteryIssue* runningIssue(int64_t goodsid) const;
    std::vector<int64_t> goods() const;

    // Whether a copy is `uid`'s; the development account's copies are the
    // account's whose phone is the development phone (`phone` of `uid`).
    bool holds(const LotteryCopy& copy, int64_t uid, const std::string& phone) const;
    // Copies per person, most first (ties by uid): the rich list by buyer,
    // the contribution list by the person tipped. The development account
    // counts as 0 unless `developmentUid` is given.
    std::vector<std::pair<int64_t, int64_t>> richList(const LotteryIssue& issue, int64_t developmentUid) const;
    std::vector<std::pair<int64_t, int64_t>> offerList(const LotteryIssue& issue) const;

    Json saved() const;
    // Takes what it can read of a saved lottery; a malformed one leaves the
    // lottery as it was made.
    void restore(const Json& saved);

private:
    std::vector<LotteryIssue> issues_;
    std::vector<int64_t> people_;
    std::string developmentPhone_;
    int64_t countdownSeconds_ = kCountdownSeconds;

    LotteryIssue* mutableIssue(int64_t issue);
    LotteryIssue& openNext(const LotteryIssue& after);
    void draw(LotteryIssue& issue);
    void addCopies(LotteryIssue& issue, int64_t count, int64_t firstBuyer, int64_t time, bool development);
};

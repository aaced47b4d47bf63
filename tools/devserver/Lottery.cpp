#include "Lottery.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "Catalogue.h"
#include "JsonValue.h"

namespace {

// Limits on what a saved lottery may hold, so a damaged file cannot blow up a start.
constexpr std::size_t kMostSavedIssues = 10000;
constexpr std::size_t kMostSavedCopies = 1000000;
constexpr int64_t kHistoryBeforePrize = 2;
constexpr int64_t kDevelopmentRunningCopies = 14;

// The stand-in public draw: the day of the draw in China's time and the
// ten-minute slot of that day.
std::string sscIssueAt(int64_t endTime) {
    const std::time_t local = static_cast<std::time_t>(endTime + 8 * 3600);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%03d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  (parts.tm_hour * 60 + parts.tm_min) / 10 + 1);
    return text;
}

uint64_t lotteryHash(uint64_t value, const std::string& text) {
    uint64_t hash = 1469598103934665603ull ^ value;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

const LotteryCopy* LotteryIssue::winningCopy() const {
    if (state != Drawn) return nullptr;
    for (const auto& copy : copies)
        if (copy.number == luckyNumber) return &copy;
    return nullptr;
}

Lottery::Lottery(const std::vector<CataloguePrize>& prizes, const std::vector<int64_t>& people) : people_(people) {
    if (people_.empty()) people_.push_back(0);
    for (const CataloguePrize& prize : prizes) {
        const int64_t total = std::max<int64_t>(prize.totalCnt, 1);
        for (int64_t back = kHistoryBeforePrize; back >= 0; --back) {
            LotteryIssue drawn;
            drawn.issue = prize.issue - back;
            drawn.goodsid = prize.goodsid;
            drawn.goodsName = prize.goodsName;
            drawn.totalCnt = total;
            drawn.endTime = prize.endTime - back * 86400;
            addCopies(drawn, total, drawn.issue, drawn.endTime - 3600, false);
            drawn.sscIssue = sscIssueAt(drawn.endTime);
            drawn.state = LotteryIssue::Drawn;
            if (back == 0) {
                // The prize's own issue: its lucky number is the development account's.
                drawn.luckyNumber = std::clamp(prize.luckyNumber, kFirstNumber, kFirstNumber + total - 1);
                drawn.copies[static_cast<std::size_t>(drawn.luckyNumber - kFirstNumber)].developmentAccount = true;
            } else {
                draw(drawn);
            }
            issues_.push_back(std::move(drawn));
        }
        LotteryIssue& counting = openNext(issues_.back());
        addCopies(counting, total, counting.issue, prize.endTime + 3600, false);
        counting.state = LotteryIssue::Counting;  // its draw time comes with open()
        LotteryIssue& running = openNext(issues_.back());
        addCopies(running, kDevelopmentRunningCopies, 0, prize.endTime + 7200, true);
        addCopies(running, total / 2 - kDevelopmentRunningCopies, running.issue, prize.endTime + 7200, false);
    }
}

void Lottery::addCopies(LotteryIssue& issue, int64_t count, int64_t firstBuyer, int64_t time, bool development) {
    const auto people = static_cast<int64_t>(people_.size());
    for (int64_t i = 0; i < count && issue.remainCnt() > 0; ++i) {
        const auto index = static_cast<int64_t>(issue.copies.size());
        LotteryCopy copy;
        copy.number = kFirstNumber + index;
        copy.developmentAccount = development;
        copy.buyer = development ? 0 : people_[static_cast<std::size_t>((firstBuyer + index * 7) % people)];
        copy.tipped = people_[static_cast<std::size_t>((firstBuyer + index * 3 + 1) % people)];
        copy.time = time + index;
        issue.copies.push_back(copy);
    }
}

LotteryIssue& Lottery::openNext(const LotteryIssue& after) {
    LotteryIssue next;
    int64_t highest = after.issue;
    for (const auto& issue : issues_) highest = std::max(highest, issue.issue);
    next.issue = highest + 1;
    next.goodsid = after.goodsid;
    next.goodsName = after.goodsName;
    next.totalCnt = after.totalCnt;
    issues_.push_back(std::move(next));
    return issues_.back();
}

void Lottery::draw(LotteryIssue& issue) {
    issue.state = LotteryIssue::Drawn;
    issue.sscIssue = sscIssueAt(issue.endTime);
    const auto total = static_cast<uint64_t>(std::max<int64_t>(issue.totalCnt, 1));
    issue.luckyNumber = kFirstNumber + static_cast<int64_t>(lotteryHash(static_cast<uint64_t>(issue.issue), issue.sscIssue) % total);
}

void Lottery::open(double now) {
    for (auto& issue : issues_)
        if (issue.state == LotteryIssue::Counting && issue.endTime == 0)
            issue.endTime = static_cast<int64_t>(now) + countdownSeconds_;
    update(now);
}

void Lottery::update(double now) {
    for (auto& issue : issues_)
        if (issue.state == LotteryIssue::Counting && issue.endTime != 0 && issue.endTime <= static_cast<int64_t>(now))
            draw(issue);
}

std::vector<int64_t> Lottery::buy(int64_t goodsid, int64_t buyer, int64_t tipped, int64_t count, double now) {
    std::vector<int64_t> numbers;
    count = std::min(count, kMostCopiesPerBuy);
    while (count > 0) {
        const LotteryIssue* found = runningIssue(goodsid);
        if (!found) break;
        LotteryIssue* issue = mutableIssue(found->issue);
        while (count > 0 && issue->remainCnt() > 0) {
            LotteryCopy copy;
            copy.number = kFirstNumber + static_cast<int64_t>(issue->copies.size());
            copy.buyer = buyer;
            copy.tipped = tipped;
            copy.time = static_cast<int64_t>(now);
            issue->copies.push_back(copy);
            numbers.push_back(copy.number);
            --count;
        }
        if (issue->remainCnt() > 0) break;
        issue->state = LotteryIssue::Counting;
        issue->endTime = static_cast<int64_t>(now) + countdownSeconds_;
        openNext(*issue);
    }
    return numbers;
}

const LotteryIssue* Lottery::issue(int64_t number) const {
    for (const auto& issue : issues_)
        if (issue.issue == number) return &issue;
    return nullptr;
}

LotteryIssue* Lottery::mutableIssue(int64_t number) { return const_cast<LotteryIssue*>(issue(number)); }

const LotteryIssue* Lottery::runningIssue(int64_t goodsid) const {
    for (const auto& issue : issues_)
        if (issue.goodsid == goodsid && issue.state == LotteryIssue::Running) return &issue;
    return nullptr;
}

std::vector<int64_t> Lottery::goods() const {
    std::vector<int64_t> ids;
    for (const auto& issue : issues_)
        if (std::find(ids.begin(), ids.end(), issue.goodsid) == ids.end()) ids.push_back(issue.goodsid);
    return ids;
}

bool Lottery::holds(const LotteryCopy& copy, int64_t uid, const std::string& phone) const {
    if (copy.developmentAccount) return !developmentPhone_.empty() && phone == developmentPhone_;
    return uid != 0 && copy.buyer == uid;
}

namespace {

std::vector<std::pair<int64_t, int64_t>> ranked(const std::map<int64_t, int64_t>& counts) {
    std::vector<std::pair<int64_t, int64_t>> list(counts.begin(), counts.end());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

}  // namespace

std::vector<std::pair<int64_t, int64_t>> Lottery::richList(const LotteryIssue& issue, int64_t developmentUid) const {
    std::map<int64_t, int64_t> counts;
    for (const auto& copy : issue.copies) ++counts[copy.developmentAccount ? developmentUid : copy.buyer];
    return ranked(counts);
}

std::vector<std::pair<int64_t, int64_t>> Lottery::offerList(const LotteryIssue& issue) const {
    std::map<int64_t, int64_t> counts;
    for (const auto& copy : issue.copies) ++counts[copy.tipped];
    return ranked(counts);
}

Json Lottery::saved() const {
    Json issues = Json::array();
    for (const auto& issue : issues_) {
        Json copies = Json::array();
        for (const auto& copy : issue.copies)
            copies.push_back({copy.number, copy.buyer, copy.developmentAccount ? 1 : 0, copy.tipped, copy.time});
        issues.push_back({{"issue", issue.issue},
                          {"goodsid", issue.goodsid},
                          {"goodsName", issue.goodsName},
                          {"totalCnt", issue.totalCnt},
                          {"state", static_cast<int64_t>(issue.state)},
                          {"endTime", issue.endTime},
                          {"luckyNumber", issue.luckyNumber},
                          {"sscIssue", issue.sscIssue},
                          {"copies", std::move(copies)}});
    }
    return {{"issues", std::move(issues)}};
}

void Lottery::restore(const Json& saved) {
    const Json& list = JsonValue::member(saved, "issues");
    if (!list.is_array() || list.empty() || list.size() > kMostSavedIssues) return;
    std::vector<LotteryIssue> restored;
    std::set<int64_t> numbers;
    std::size_t copiesSeen = 0;
    for (const Json& entry : list) {
        LotteryIssue issue;
        issue.issue = JsonValue::integerValue(JsonValue::member(entry, "issue"));
        issue.goodsid = JsonValue::integerValue(JsonValue::member(entry, "goodsid"));
        issue.goodsName = JsonValue::stringValue(JsonValue::member(entry, "goodsName"));
        issue.totalCnt = JsonValue::integerValue(JsonValue::member(entry, "totalCnt"));
        const int64_t state = JsonValue::integerValue(JsonValue::member(entry, "state"));
        issue.endTime = JsonValue::integerValue(JsonValue::member(entry, "endTime"));
        issue.luckyNumber = JsonValue::integerValue(JsonValue::member(entry, "luckyNumber"));
        issue.sscIssue = JsonValue::stringValue(JsonValue::member(entry, "sscIssue"));
        if (issue.totalCnt <= 0 || state < 0 || state > 2 || !numbers.insert(issue.issue).second) return;
        issue.state = static_cast<LotteryIssue::State>(state);
        const Json& copies = JsonValue::member(entry, "copies");
        if (!copies.is_array() || static_cast<int64_t>(copies.size()) > issue.totalCnt) return;
        copiesSeen += copies.size();
        if (copiesSeen > kMostSavedCopies) return;
        for (const Json& saved : copies) {
            if (!saved.is_array() || saved.size() != 5) return;
            LotteryCopy copy;
            copy.number = JsonValue::integerValue(saved[0]);
            copy.buyer = JsonValue::integerValue(saved[1]);
            copy.developmentAccount = JsonValue::integerValue(saved[2]) != 0;
            copy.tipped = JsonValue::integerValue(saved[3]);
            copy.time = JsonValue::integerValue(saved[4]);
            issue.copies.push_back(copy);
        }
        restored.push_back(std::move(issue));
    }
    issues_ = std::move(restored);
}

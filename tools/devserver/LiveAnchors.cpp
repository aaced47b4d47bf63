#include "LiveAnchors.h"

#include <cstdio>
#include <deque>
#include <string>

#include "MediaLinks.h"

namespace LiveAnchors {

namespace {

// The grid's further rooms, so the live page has pages to load: named
// "<place><activity>直播间 NN" (never a word search finds by another
// anchor), two on air for every replay, with catalogue pictures.
constexpr int64_t kGridAnchors = 42;
constexpr int64_t kFirstGridMember = 881001;
constexpr const char* kPlaces[] = {"晨光", "晚风", "星河", "海边", "山城", "雨后", "暖阳"};
constexpr const char* kActivities[] = {"唱歌", "读书", "健身", "画画", "烘焙", "钓鱼"};
constexpr const char* kTitles[] = {"一起听歌聊天", "今晚读完一本书", "三十分钟燃脂", "水彩小练习", "周末做蛋糕", "湖边夜钓"};

void addGridAnchors(std::vector<LiveAnchor>& anchors) {
    // Texts the records point at; kept for the life of the server.
    static std::deque<std::string> texts;
    for (int64_t index = 0; index < kGridAnchors; ++index) {
        const auto place = static_cast<std::size_t>(index % 7);
        const auto activity = static_cast<std::size_t>(index % 6);
        char number[8];
        std::snprintf(number, sizeof number, " %02d", static_cast<int>(index + 1));
        texts.push_back(std::string(kPlaces[place]) + kActivities[activity] + "直播间" + number);
        const char* nickname = texts.back().c_str();
        LiveAnchor anchor;
        anchor.memberid = kFirstGridMember + index;
        anchor.nickname = nickname;
        anchor.title = kTitles[activity];
        anchor.status = index % 3 == 2 ? kReplay : kOnAir;
        anchor.online = 40 + (index * 379) % 9000;
        anchor.pictureUid = 20001 + index % 20;
        anchor.coverVid = 3001 + (index * 7) % 30;
        anchors.push_back(anchor);
    }
}

}  // namespace

const std::vector<LiveAnchor>& all() {
    static const std::vector<LiveAnchor> anchors = [] {
        std::vector<LiveAnchor> list = {
            {880001, "小鹿的直播间", "晚间一起做手工", kOnAir, 1268, 20001, 3001},
            {880002, "旅行的阿杰", "周末山野徒步回看", kReplay, 356, 20002, 3005},
            {880003, "厨房里的猫", "十分钟快手早餐", kOnAir, 24810, 20003, 3009},
            {880004, "夜跑小队", "今晚暂停直播", 12, 0, 20004, 3013},
            // Found by a search for "猫": on air, replay, a room the partner's
            // relay answers unreadably, and one not live.
            {880005, "猫咪日常", "陪主子睡个午觉", kOnAir, 532, 20005, 3017},
            {880006, "橘猫大王", "回看：一只橘猫的一天", kReplay, 87, 20006, 3021},
            {880007, "猫窝施工队", "纸箱改造现场", kOnAir, 45, 20007, 3025, true},
            {880008, "午后的猫", "今天休息", 0, 0, 20008, 3029},
        };
        addGridAnchors(list);
        return list;
    }();
    return anchors;
}

const LiveAnchor* find(int64_t memberid) {
    for (const LiveAnchor& anchor : all())
        if (anchor.memberid == memberid) return &anchor;
    return nullptr;
}

const LiveAnchor& featured() { return all().front(); }

std::string scid(const LiveAnchor& anchor) { return "dev-scid-" + std::to_string(anchor.memberid); }

std::string playurl(const LiveAnchor& anchor, const MediaLinks& links) {
    // An on-air room streams its clip live (LiveStreamRoute); a replay is
    // the clip's file; a room that cannot be shown has none.
    if (anchor.status == kOnAir) return links.base() + "/live/" + scid(anchor) + ".ts";
    if (anchor.status == kReplay) return links.video(anchor.coverVid);
    return "";
}

Json room(const LiveAnchor& anchor, const MediaLinks& links) {
    const std::string cover = links.cover(anchor.coverVid);
    return {{"memberid", anchor.memberid},
            {"scid", scid(anchor)},
            {"playurl", playurl(anchor, links)},
            {"nickname", anchor.nickname},
            {"avatar", links.avatar(anchor.pictureUid)},
            {"title", anchor.title},
            {"desc", anchor.title},
            {"status", anchor.status},
            {"online", anchor.online},
            {"covers", {{"b", cover}, {"m", cover}, {"s", cover}}}};
}

}  // namespace LiveAnchors

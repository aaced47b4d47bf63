// The development account's own videos and first favourites, so the pages
// that list a signed-in user's videos and favourites have something to
// show from the first sign-in on.
#include <algorithm>
#include <array>

#include "Catalogue.h"

namespace {

struct StarterText {
    const char* title;
    const char* description;
};

constexpr std::array<StarterText, Catalogue::kStarterVideos> kStarterTexts{{
    {"周末去海边", "第一次用手机拍海浪, 声音有点大"},
    {"楼下的猫", "每天下午都在这里晒太阳"},
    {"还没想好给谁看", "先存着, 只有自己能看到"},
}};

// The catalogue's videos the account favours: free ones, spread over the
// categories.
constexpr std::array<int64_t, Catalogue::kStarterFavours> kFavouredOffsets{1, 12, 23};

}  // namespace

void Catalogue::giveStarterFollowsTo(std::string phone) {
    starterFollowsPhone_ = std::move(phone);
    // An account restored before the phone was named has its videos too.
    for (const auto& [uid, account] : accounts_)
        if (account.phone == starterFollowsPhone_) addStarterVideos(uid);
}

void Catalogue::addStarterVideos(int64_t uid) {
    if (categories_.empty()) return;
    for (int64_t k = 0; k < kStarterVideos; ++k) {
        const int64_t vid = kFirstStarterVid + k;
        if (video(vid) || std::find(removedVideos_.begin(), removedVideos_.end(), vid) != removedVideos_.end())
            continue;
        CatalogueVideo starter;
        starter.vid = vid;
        starter.title = kStarterTexts[static_cast<std::size_t>(k)].title;
        starter.description = kStarterTexts[static_cast<std::size_t>(k)].description;
        starter.uploader = uid;
        starter.category = categories_[static_cast<std::size_t>(k) % categories_.size()].vtid;
        starter.clip = static_cast<std::size_t>(k + 1) % clips().size();
        starter.coverSecond = 0.5;
        // A day apart, the newest two hours old.
        starter.time = static_cast<int64_t>(epoch_) - 7200 - k * 86400;
        starter.playCount = 120 - 30 * k;
        starter.likeCount = 12 - 3 * k;
        starter.favorCount = 3 - k;
        starter.shareCount = 2 - k;
        starter.labels.push_back({starter.category, categories_[static_cast<std::size_t>(k) % categories_.size()].name});
        starter.isPrivate = k == kStarterVideos - 1;
        addVideo(std::move(starter));
    }
}

void Catalogue::addStarterFavours(int64_t uid) {
    if (videos_.empty()) return;
    const int64_t firstVid = videos_.front().vid;
    for (int64_t offset : kFavouredOffsets) {
        const CatalogueVideo* favoured = video(firstVid + offset);
        if (favoured && favoured->price == 0 && !favoured->isPrivate) setFavour(uid, favoured->vid, true);
    }
}

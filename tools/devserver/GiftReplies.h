#pragma once
// The gifts of tipping: "GetGiftList" answers a fixed catalogue of ten
// gifts (1 to 520 coins; the panel shows eight, so its limit shows), one of
// them tied to the lottery's goods ("goodsid", "goodsDes" naming it), and
// the gift route serves each gift's picture, drawn on first use like the
// avatars.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ReplyTable.h"

namespace httplib {
class Server;
}

namespace GiftReplies {

inline constexpr const char* kGiftPicturePattern = R"(/media/gift/(\d{1,6})\.png)";

struct Gift {
    int64_t giftid = 0;
    const char* name = "";
    int64_t price = 0;
    // The lottery prize's goods the gift joins; 0 for none.
    int64_t goodsid = 0;
};

// In the order the list answers them.
const std::vector<Gift>& gifts();
// Null for an id the catalogue lacks.
const Gift* gift(int64_t giftid);
// The gift that joins the goods' lottery; null when none does.
const Gift* giftOfGoods(int64_t goodsid);
std::string pictureUrl(const MediaLinks& links, int64_t giftid);

void registerReplies(ReplyTable& table);
void addMediaRoute(httplib::Server& server);

// The pictures, 136 x 62 pixels (68 x 31 points at 2x): a ribbon-tied
// box in a colour of the gift's own. Safe from any thread.
class GiftPictures {
public:
    static constexpr int kWidth = 136;
    static constexpr int kHeight = 62;

    std::shared_ptr<const std::vector<std::uint8_t>> png(int64_t giftid);
    static std::vector<std::uint8_t> draw(int64_t giftid);

private:
    std::mutex mutex_;
    std::map<int64_t, std::shared_ptr<const std::vector<std::uint8_t>>> drawn_;
};

}  // namespace GiftReplies

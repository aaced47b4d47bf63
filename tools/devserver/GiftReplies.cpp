#include "GiftReplies.h"

#include <cairo.h>

#include <string>

#include <httplib.h>

#include "CGImage.h"
#include "DevServerReplies.h"
#include "ImageCodec.h"
#include "JsonValue.h"
#include "MediaLinks.h"
#include "MediaReplies.h"
#include "SamplePictures.h"

namespace GiftReplies {

namespace {

// The lottery's one prize: its goods' name comes from the catalogue.
constexpr int64_t kPrizeGoods = 31;

Json giftList(const ReplyContext& context) {
    Json list = Json::array();
    for (const Gift& gift : gifts()) {
        std::string goodsDes;
        if (gift.goodsid != 0)
            for (const auto& prize : context.catalogue.prizes())
                if (prize.goodsid == gift.goodsid) goodsDes = "夺宝·" + prize.goodsName;
        list.push_back({{"giftid", gift.giftid},
                        {"name", gift.name},
                        {"img", pictureUrl(context.links, gift.giftid)},
                        {"price", gift.price},
                        {"goodsid", gift.goodsid},
                        {"goodsDes", goodsDes}});
    }
    return DevServerReplies::success({{"giftList", std::move(list)}});
}

}  // namespace

const std::vector<Gift>& gifts() {
    // The first four are the ones the videos' rewarders gave. A goods has
    // one gift, as the service's catalogue has it: the join page marks the
    // gifts of its goods, and the copies' cost, the prize money and the tip
    // history are all counted at that gift's price.
    static const std::vector<Gift> list{
        {1, "鲜花", 1, 0},   {2, "掌声", 2, 0},     {3, "蛋糕", 5, 0}, {4, "跑车", 20, 0},
        {5, "啤酒", 10, kPrizeGoods}, {6, "游艇", 100, 0}, {7, "城堡", 520, 0}, {8, "棒棒糖", 3, 0},
        {9, "火箭", 200, 0}, {10, "钻戒", 52, 0},
    };
    return list;
}

const Gift* gift(int64_t giftid) {
    for (const Gift& candidate : gifts())
        if (candidate.giftid == giftid) return &candidate;
    return nullptr;
}

const Gift* giftOfGoods(int64_t goodsid) {
    if (goodsid == 0) return nullptr;
    for (const Gift& candidate : gifts())
        if (candidate.goodsid == goodsid) return &candidate;
    return nullptr;
}

std::string pictureUrl(const MediaLinks& links, int64_t giftid) {
    return links.base() + "/media/gift/" + std::to_string(giftid) + ".png";
}

void registerReplies(ReplyTable& table) { table.add("GetGiftList", giftList); }

void addMediaRoute(httplib::Server& server) {
    auto pictures = std::make_shared<GiftPictures>();
    server.Get(kGiftPicturePattern, [pictures](const httplib::Request& request, httplib::Response& response) {
        const int64_t giftid = JsonValue::integerFromText(request.matches[1].str());
        if (!gift(giftid)) {
            response.status = 404;
            return;
        }
        MediaReplies::serveBytes(request, response, pictures->png(giftid), "image/png");
    });
}

std::shared_ptr<const std::vector<std::uint8_t>> GiftPictures::png(int64_t giftid) {
    std::lock_guard lock(mutex_);
    auto& picture = drawn_[giftid];
    if (!picture) picture = std::make_shared<const std::vector<std::uint8_t>>(draw(giftid));
    return picture;
}

std::vector<std::uint8_t> GiftPictures::draw(int64_t giftid) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    double box[3], ribbon[3];
    SamplePictures::hueColour(giftid * 7, 0.55, box);
    SamplePictures::hueColour(giftid * 7 + 3, 0.8, ribbon);
    // A box centred on a clear ground, its lid a little wider, a ribbon
    // down the middle.
    const double side = kHeight * 0.8;
    const double left = (kWidth - side) / 2;
    const double top = kHeight * 0.15;
    cairo_set_source_rgb(cr, box[0], box[1], box[2]);
    cairo_rectangle(cr, left, top + side * 0.25, side, side * 0.75);
    cairo_fill(cr);
    cairo_rectangle(cr, left - side * 0.08, top, side * 1.16, side * 0.28);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, ribbon[0], ribbon[1], ribbon[2]);
    cairo_rectangle(cr, left + side * 0.42, top, side * 0.16, side);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    auto image = CGImage::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return image ? ImageCodec::encodePNG(*image) : std::vector<std::uint8_t>{};
}

}  // namespace GiftReplies

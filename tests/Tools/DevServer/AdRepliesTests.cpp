// The ads the local server puts at the end of a video, read through the
// client's own transform: one per known video, promoting the next video of
// the catalogue, with a web or a store target by turns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "AdReplies.h"
#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "DevServerTest.h"
#include "MediaLinks.h"

namespace {

using AdRepliesTest = DevServerTest;

TEST_F(AdRepliesTest, AVideosAdPromotesTheNextVideoWithAWebOrAStoreTarget) {
    const auto [first, second, third] = server->withCatalogue([](Catalogue& c) {
        return std::tuple(c.videos()[0], c.videos()[1], c.videos()[2]);
    });
    const MediaLinks links(server->webSiteBase());
    for (const CatalogueVideo& video : {first, second}) {
        auto call = callKey("GetAdInfoForVideo", {{"vid", video.vid}});
        ASSERT_TRUE(call.result->success) << call.result->dataResponse().dump();
        const auto& ads = call.result->data.list();
        ASSERT_EQ(ads.size(), 1u);
        auto ad = ads[0].objectAs<ZUVAdInfo>();
        ASSERT_TRUE(ad);
        const CatalogueVideo& promoted = video.vid == first.vid ? second : third;
        EXPECT_EQ(ad->adid, static_cast<uint64_t>(AdReplies::kVideoAdIdBase + video.vid));
        EXPECT_EQ(ad->title, "推广：" + promoted.title);
        EXPECT_EQ(ad->showUrl, links.cover(promoted.vid));
        EXPECT_EQ(ad->area, ZUVAdAreaVideoDetail);
        if (video.vid % 2 == 0) {
            EXPECT_EQ(ad->goUrl, links.base() + "/index.html");
        } else {
            EXPECT_EQ(ZUVAdThemeView::appleIdInUrl(ad->goUrl),
                      std::optional<std::string>(std::to_string(AdReplies::kStoreItemBase + video.vid)))
                << ad->goUrl;
        }
    }
    auto unknown = callKey("GetAdInfoForVideo", {{"vid", 1}});
    ASSERT_TRUE(unknown.result->success);
    EXPECT_TRUE(unknown.result->data.list().empty());
}

}  // namespace

// The replies the local server writes from its catalogue, reached by the
// client's own request code, and the catalogue's media.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "CatalogueMedia.h"
#include "DevServerTest.h"
#include "HomeReplies.h"
#include "ImageCodec.h"
#include "MediaLinks.h"
#include "NSURL.h"
#include "SampleFrameCode.h"

namespace {

using CatalogueRepliesTest = DevServerTest;

// Writes the videos' ids in the form the "vids" parameter takes, in the order given: records 7 and
// 9 become "[7,9]", and an empty list becomes "[]".
std::string idList(const Json& videos) {
    std::string text;
    for (const Json& video : videos) text += (text.empty() ? "" : ",") + std::to_string(video["vid"].get<int64_t>());
    return "[" + text + "]";
}

// Takes the home page as the reference and asks the other keys about the same videos, so that a
// record built differently in one reply shows up as a mismatch.
TEST_F(CatalogueRepliesTest, TheHomePageComesFromTheCatalogueAndItsVideosAgreeWithEveryOtherReply) {
    auto home = callKey("GetHomePage");
    ASSERT_TRUE(home.result->success) << home.result->dataResponse().dump();
    const Json& page = home.result->dataOriginal();
    // The expected sizes come from the catalogue itself, so the test holds when categories are
    // added. The live area is not among the catalogue's categories, hence the one more in the bar.
    const std::size_t categoryCount = server->withCatalogue([](Catalogue& c) { return c.categories().size(); });
    ASSERT_EQ(page["TodayRecommend"].size(), HomeReplies::kTodaysPicks);
    ASSERT_EQ(page["videoTypesAll"].size(), categoryCount + 1);
    EXPECT_EQ(page["videoTypesAll"][0]["vtid"], HomeReplies::kLiveCategory) << "the live area leads the bar";
    // The carousel's videos, type 2, take the first kCarouselVideos places, and two further
    // entries follow them; the first of those, at index kCarouselVideos, has type 1.
    ASSERT_EQ(page["RollList"].size(), HomeReplies::kCarouselVideos + 2);
    EXPECT_EQ(page["RollList"][0]["type"], 2);
    EXPECT_EQ(page["RollList"][HomeReplies::kCarouselVideos]["type"], 1);
    ASSERT_FALSE(page["TopicListWithRanking"].empty());
    EXPECT_EQ(page["TopicListWithRanking"][0]["vinfoList"].size(), HomeReplies::kTopicVideos);

    // A video names its cover, stream and uploader at this server, with the
    // catalogue's counts.
    const Json& first = page["TodayRecommend"][0];
    const int64_t vid = first["vid"];
    const MediaLinks links(server->webSiteBase());
    EXPECT_EQ(first["imgUrl"], links.cover(vid));
    EXPECT_EQ(first["mp4Url"], links.video(vid));
    EXPECT_EQ(first["userHead"], links.avatar(first["uid"]));
    // The comparisons run inside the callback, where the catalogue's pointers are at hand. A
    // failed ASSERT_TRUE leaves just the callback, before the null video would be read.
    server->withCatalogue([&](Catalogue& catalogue) {
        const CatalogueVideo* video = catalogue.video(vid);
        ASSERT_TRUE(video);
        EXPECT_EQ(first["uid"], video->uploader);
        EXPECT_EQ(first["userNick"], catalogue.person(video->uploader)->nick);
        EXPECT_EQ(first["commentCount"], catalogue.commentCount(vid));
        EXPECT_EQ(first["timelen"], catalogue.clipOf(*video).seconds);
    });

    // The carousel's address refresh answers the very same records.
    auto urls = callKey("GetRollVideoUrl", {{"vids", idList(page["TodayRecommend"])}});
    ASSERT_TRUE(urls.result->success);
    // Compares the JSON whole: each field of each record, and the order the ids were sent in.
    EXPECT_EQ(urls.result->dataOriginal(), page["TodayRecommend"]);

    // The category sections leave out today's picks; the rest of the
    // categories come as more.
    auto sections = callKey("GetHomeVideoTypes", {{"vids", idList(page["TodayRecommend"])}});
    ASSERT_TRUE(sections.result->success);
    const Json& list = sections.result->dataOriginal();
    ASSERT_EQ(list.size(), HomeReplies::kSectionCategories);
    // The picks' ids as a set, to look up each section's videos in.
    std::set<int64_t> picks;
    for (const Json& video : page["TodayRecommend"]) picks.insert(video["vid"].get<int64_t>());
    for (const Json& section : list) {
        EXPECT_FALSE(section["vinfoList"].empty()) << section["name"];
        // An upper bound, since a category may have fewer videos left once the picks are taken
        // out.
        EXPECT_LE(section["vinfoList"].size(), HomeReplies::kSectionVideos);
        for (const Json& video : section["vinfoList"]) {
            EXPECT_EQ(picks.count(video["vid"].get<int64_t>()), 0u) << video["vid"];
            // A video's first label is the category it is listed under.
            EXPECT_EQ(video["labels"][0]["label_id"], section["vtid"]);
        }
    }
    auto more = callKey("GetMoreVideoTypeList");
    // The sections and this list together make up the catalogue's categories, with the live area
    // in neither.
    EXPECT_EQ(more.result->dataOriginal().size(), categoryCount - HomeReplies::kSectionCategories);

    // The today's picks screen pages through the newest videos; the page's
    // own picks lead them.
    auto deckReply = callKey("GetTodayRecommend", {{"from", 0}, {"cnt", 30}});
    ASSERT_TRUE(deckReply.result->success);
    const Json& deck = deckReply.result->dataOriginal();
    ASSERT_GE(deck.size(), page["TodayRecommend"].size());
    EXPECT_LE(deck.size(), 30u);
    for (std::size_t i = 0; i < page["TodayRecommend"].size(); ++i)
        EXPECT_EQ(deck[i]["vid"], page["TodayRecommend"][i]["vid"]);
    // "from" counts videos, not pages: from 2 with a count of 1 is the deck's third video.
    auto later = callKey("GetTodayRecommend", {{"from", 2}, {"cnt", 1}});
    ASSERT_EQ(later.result->dataOriginal().size(), 1u);
    EXPECT_EQ(later.result->dataOriginal()[0]["vid"], deck[2]["vid"]);
}

// A batch is filled with videos the section did not show, and with shown ones again when the
// category has too few new ones.
TEST_F(CatalogueRepliesTest, ANewBatchLeadsWithTheVideosNotShownYet) {
    auto home = callKey("GetHomePage");
    ASSERT_TRUE(home.result->success);
    const Json& page = home.result->dataOriginal();
    auto sections = callKey("GetHomeVideoTypes", {{"vids", idList(page["TodayRecommend"])}});
    ASSERT_TRUE(sections.result->success);
    const Json& section = sections.result->dataOriginal()[0];
    const int64_t vtid = section["vtid"];
    const std::size_t inCategory =
        server->withCatalogue([&](Catalogue& c) { return c.videosInCategory(vtid).size(); });

    // The client's "vids": today's picks, then the section's own videos.
    std::string shown = idList(page["TodayRecommend"]);
    // Joins two lists into one: "[1,2]" loses its closing bracket and "[3,4]" its opening one,
    // giving "[1,2,3,4]". Both lists must have entries, or a stray comma is left.
    shown.pop_back();
    shown += "," + idList(section["vinfoList"]).substr(1);
    auto batch = callKey("GetHomeMoreVideosForType", {{"vids", shown}, {"vtid", vtid}});
    ASSERT_TRUE(batch.result->success) << batch.result->dataResponse().dump();
    const Json& videos = batch.result->dataOriginal()["vinfoList"];
    // The batch is full size unless the whole category is smaller than that.
    ASSERT_EQ(videos.size(), std::min(inCategory, HomeReplies::kSectionVideos));
    std::set<int64_t> before;
    for (const Json& video : section["vinfoList"]) before.insert(video["vid"].get<int64_t>());
    // Relies on the section's videos all being in the category, as the unsigned difference would
    // wrap otherwise. Today's picks are not in the set, so a pick of this category counts as
    // unseen here.
    const std::size_t unseen = inCategory - before.size();
    for (std::size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i]["labels"][0]["label_id"], vtid);
        // The new videos must come first, with no repeat among them. With 10 in the category, 6
        // shown and a batch of 6, 10 - 6 = 4 are unseen: places 0 to 3 are new, and 4 and 5
        // repeat.
        EXPECT_EQ(before.count(videos[i]["vid"].get<int64_t>()), i < unseen ? 0u : 1u) << i;
    }

    // Today's picks: the newest videos the client does not show come first.
    auto today = callKey("GetMoreVideosForTodayRecommend", {{"vids", idList(page["TodayRecommend"])}});
    ASSERT_TRUE(today.result->success);
    const Json& picks = today.result->dataOriginal()["vinfoList"];
    ASSERT_FALSE(picks.empty());
    // Looks at the first video of the batch alone, so repeats further down are allowed.
    for (const Json& pick : page["TodayRecommend"]) EXPECT_NE(pick["vid"], picks[0]["vid"]);
}

// Sets a like and a follow directly in the catalogue, then reads the same video once with the
// account's token and once without.
TEST_F(CatalogueRepliesTest, ASignedInViewerSeesWhatTheyDidAndOthersSeeTheCounts) {
    // A login with an empty token still succeeds, and its reply gives the account's uid and the
    // token that the later request names the viewer by.
    auto login = callKey("LoginByToken", {{"token", ""}});
    ASSERT_TRUE(login.result->success);
    const std::string token = login.result->dataOriginal()["token"];
    const int64_t account = login.result->dataOriginal()["uid"];
    const int64_t vid = server->withCatalogue([&](Catalogue& catalogue) {
        // Needs a catalogue of at least six videos. The id is returned by value, as the reference
        // is meant for use inside the callback.
        const CatalogueVideo& video = catalogue.videos()[5];
        catalogue.setLike(account, video.vid, true);
        catalogue.setFollow(account, video.uploader, true);
        return video.vid;
    });

    // The two requests also cover both spellings of "vids": a bracketed list, and a bare number.
    auto mine = callKey("GetRollVideoUrl", {{"vids", "[" + std::to_string(vid) + "]"}, {"token", token}});
    auto visitor = callKey("GetRollVideoUrl", {{"vids", std::to_string(vid)}});
    ASSERT_EQ(mine.result->dataOriginal().size(), 1u);
    ASSERT_EQ(visitor.result->dataOriginal().size(), 1u);
    EXPECT_EQ(mine.result->dataOriginal()[0]["likeFlag"], 1);
    EXPECT_EQ(mine.result->dataOriginal()[0]["userRelation"], 1);
    EXPECT_EQ(visitor.result->dataOriginal()[0]["likeFlag"], 0);
    EXPECT_EQ(visitor.result->dataOriginal()[0]["userRelation"], 0);
    // The flags depend on who asks, the count does not: the visitor's count is the one the account
    // sees after its like.
    EXPECT_EQ(mine.result->dataOriginal()[0]["likeCount"], visitor.result->dataOriginal()[0]["likeCount"]);
    // Unknown and malformed ids are left out.
    auto odd = callKey("GetRollVideoUrl", {{"vids", "[1,x,-4," + std::to_string(vid) + "]"}});
    // Of the four entries, 1, x and -4 yield no record and do not fail the request.
    EXPECT_EQ(odd.result->dataOriginal().size(), 1u);
}

TEST_F(CatalogueRepliesTest, AvatarsArePicturesServedWithByteRanges) {
    // Media are fetched by plain HTTP, as they are files at an address and not replies to a
    // request key.
    httplib::Client client("127.0.0.1", server->port());
    const int64_t uid = server->withCatalogue([](Catalogue& c) { return c.people().front().uid; });
    const std::string path = "/media/avatar/" + std::to_string(uid) + ".jpg";
    auto whole = client.Get(path.c_str());
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "image/jpeg");
    auto image = ImageCodec::decode(std::vector<std::uint8_t>(whole->body.begin(), whole->body.end()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), AvatarPictures::kSide);

    // Both ends are included, so 2-11 is 11 - 2 + 1 = 10 bytes, the same as substr(2, 10).
    auto part = client.Get(path.c_str(), {{"Range", "bytes=2-11"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, whole->body.substr(2, 10));
    // The last byte is at size - 1, so a range starting at the size is the nearest one that cannot
    // be met. The 416 reply then tells the full length.
    auto beyond = client.Get(path.c_str(), {{"Range", "bytes=" + std::to_string(whole->body.size()) + "-"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
    EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */" + std::to_string(whole->body.size()));

    // A number that is no person's, a name that is no number, and a .png where avatars are .jpg.
    for (const char* other : {"/media/avatar/1.jpg", "/media/avatar/x.jpg", "/media/avatar/20001.png"}) {
        auto response = client.Get(other);
        ASSERT_TRUE(response) << other;
        EXPECT_EQ(response->status, 404) << other;
    }
}

TEST_F(CatalogueRepliesTest, EveryCategoryAndTheLiveAreaHaveAPictureOfTheirOwn) {
    auto types = callKey("GetVideoTypes");
    ASSERT_TRUE(types.result->success);
    // A copy, because the live area is appended to it below.
    Json categories = types.result->dataOriginal();
    ASSERT_EQ(categories.size(), server->withCatalogue([](Catalogue& c) { return c.categories().size(); }));
    // The home bar's live area shows in the category panel among them.
    const Json bar = callKey("GetHomePage").result->dataOriginal()["videoTypesAll"];
    ASSERT_EQ(bar[0]["vtid"], HomeReplies::kLiveCategory);
    categories.push_back(bar[0]);
    httplib::Client client("127.0.0.1", server->port());
    std::set<std::string> addresses, pictures;
    for (const Json& category : categories) {
        const std::string address = category["imgUrl"];
        addresses.insert(address);
        // rfind from position 0 finds the text at the very start or not at all, so this tests for
        // a prefix. It also makes sure that cutting the base off the address below leaves the
        // path.
        ASSERT_EQ(address.rfind(server->webSiteBase() + "/media/drawn/", 0), 0u) << category["name"] << ": " << address;
        auto response = client.Get(address.substr(server->webSiteBase().size()).c_str());
        ASSERT_TRUE(response) << address;
        ASSERT_EQ(response->status, 200) << address << ": the build draws one picture per category";
        EXPECT_EQ(response->get_header_value("Content-Type"), "image/png");
        auto image = ImageCodec::decode(std::vector<std::uint8_t>(response->body.begin(), response->body.end()));
        ASSERT_TRUE(image) << address;
        EXPECT_EQ(image->width(), image->height());
        // The set holds the files' bytes, so two categories with identical pictures would leave it
        // smaller than the list of categories.
        pictures.insert(response->body);
    }
    EXPECT_EQ(addresses.size(), categories.size());
    EXPECT_EQ(pictures.size(), categories.size()) << "no two categories look the same";
    // A category number without a picture, a name holding an encoded slash and a name with a
    // capital letter all find nothing.
    for (const char* other : {"/media/drawn/category-999.png", "/media/drawn/..%2Fprize.png", "/media/drawn/Prize.png"}) {
        auto response = client.Get(other);
        ASSERT_TRUE(response) << other;
        EXPECT_EQ(response->status, 404) << other;
    }
}

TEST_F(CatalogueRepliesTest, AVideoIsItsClipServedWithByteRangesAndItsCoverAStillOfItsOwnMoment) {
    // Two videos of the shortest clip: only that clip is made.
    struct Pick {
        // Values copied out of the catalogue, for use after the callback has returned.
        int64_t vid;
        SampleClip clip;
        double coverSecond;
    };
    std::vector<Pick> picks = server->withCatalogue([](Catalogue& catalogue) {
        // The index of the shortest clip; the strict comparison keeps the first one when several
        // are equally short.
        std::size_t shortest = 0;
        for (std::size_t i = 0; i < Catalogue::clips().size(); ++i)
            if (Catalogue::clips()[i].seconds < Catalogue::clips()[shortest].seconds) shortest = i;
        std::vector<Pick> found;
        // Videos refer to their clip by index, so several can share one. The first two that use
        // the shortest are enough.
        for (const auto& video : catalogue.videos())
            if (video.clip == shortest && found.size() < 2) found.push_back({video.vid, catalogue.clipOf(video), video.coverSecond});
        return found;
    });
    ASSERT_EQ(picks.size(), 2u);
    // The covers must be of different moments, or the check at the end could not tell a video's
    // own still from one still per clip.
    ASSERT_NE(picks[0].coverSecond, picks[1].coverSecond);
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(60, 0);  // a clip is made on its first request: slow on a busy machine
    const std::string path = "/media/video/" + std::to_string(picks[0].vid) + ".mp4";

    auto whole = client.Get(path.c_str());
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
    // The asset is opened from a file URL, so the body is first saved in the sandbox.
    const std::string file = sandboxHome() + "/video.mp4";
    ASSERT_TRUE(NSFileManager::writeAtomically(file, whole->body));
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(file));
    // Reads the duration back from the file itself, with a fifth of a second of tolerance.
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), picks[0].clip.seconds, 0.2);

    // 4195 - 100 + 1 = 4096 bytes, taken from the middle of the file.
    auto part = client.Get(path.c_str(), {{"Range", "bytes=100-4195"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, whole->body.substr(100, 4096));
    auto beyond = client.Get(path.c_str(), {{"Range", "bytes=" + std::to_string(whole->body.size()) + "-"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
    auto sameClip = client.Get(("/media/video/" + std::to_string(picks[1].vid) + ".mp4").c_str());
    ASSERT_TRUE(sameClip);
    // Two videos of one clip are served the very same bytes; what sets them apart is the cover.
    EXPECT_EQ(sameClip->body, whole->body);

    // Each cover shows the frame of its own moment, at the shown size.
    for (const Pick& pick : picks) {
        auto cover = client.Get(("/media/cover/" + std::to_string(pick.vid) + ".jpg").c_str());
        ASSERT_TRUE(cover);
        ASSERT_EQ(cover->status, 200);
        auto image = ImageCodec::decode(std::vector<std::uint8_t>(cover->body.begin(), cover->body.end()));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), pick.clip.width);
        EXPECT_EQ(image->height(), pick.clip.height);
        // The sample frames carry their number in the picture. It is read from the decoded cover
        // and must be the number of the frame that the clip's options place at the video's cover
        // second.
        EXPECT_EQ(SampleFrameCode::readFrameNumber(*image),
                  SampleMedia::frameNumberAt(CatalogueMedia::optionsFor(pick.clip), pick.coverSecond));
    }
    // Ids outside the catalogue get a 404, for a video as for a cover.
    for (const char* unknown : {"/media/video/1.mp4", "/media/cover/99999.jpg"}) {
        auto response = client.Get(unknown);
        ASSERT_TRUE(response) << unknown;
        EXPECT_EQ(response->status, 404) << unknown;
    }
}

}  // namespace

// The music picker's songs on the local server: three pages of the 45
// songs read "from" as the client sends it, and each song's file is a
// sound-only clip with a suggested file name.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <set>

#include "AVAsset.h"
#include "AVMediaFormat.h"
#include "DevServerTest.h"
#include "SongReplies.h"
#include "Sandbox.h"
#include "TestFiles.h"

namespace {

using SongRepliesTest = DevServerTest;

TEST_F(SongRepliesTest, ThreePagesHoldEveryOneOfTheFortyFiveSongsOnce) {
    std::vector<std::string> names;
    for (int from : {0, 21, 41}) {
        auto page = callKey("GetSongsList", {{"from", from}, {"cnt", 20}, {"token", ""}});
        ASSERT_TRUE(page.result->success);
        const Json& songs = page.result->dataOriginal();
        ASSERT_TRUE(songs.is_array());
        EXPECT_EQ(songs.size(), from == 41 ? 5u : 20u) << from;
        for (const Json& song : songs) {
            names.push_back(song["name"]);
            EXPECT_EQ(std::string(song["url"]).rfind(server->webSiteBase() + "/media/song/", 0), 0u);
        }
    }
    EXPECT_EQ(names.size(), SongReplies::kSongCount);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), SongReplies::kSongCount);
    EXPECT_EQ(callKey("GetSongsList", {{"from", 1}, {"cnt", 20}}).result->dataOriginal()[0]["name"], names[0])
        << "from 1 starts at the first song too";
    EXPECT_TRUE(callKey("GetSongsList", {{"from", 61}, {"cnt", 20}}).result->dataOriginal().empty());
}

TEST_F(SongRepliesTest, ASongIsASoundOnlyClipWithASuggestedName) {
    auto page = callKey("GetSongsList", {{"from", 0}, {"cnt", 2}});
    const std::string url = page.result->dataOriginal()[1]["url"];
    httplib::Client client("127.0.0.1", server->port());
    auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Disposition"), "attachment; filename=\"song-2.m4a\"");
    const std::string path = Sandbox::temporaryDirectory() + "/song.m4a";
    {
        std::ofstream out(path, std::ios::binary);
        out << served->body;
    }
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->firstTrackWithMediaType(AVMediaTypeAudio));
    EXPECT_FALSE(asset->firstTrackWithMediaType(AVMediaTypeVideo));
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), SongReplies::songs()[1].seconds, 0.2);
    EXPECT_EQ(client.Get("/media/song/46.m4a")->status, 404);
    EXPECT_EQ(client.Get("/media/song/0.m4a")->status, 404);
}

}  // namespace

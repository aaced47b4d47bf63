// The music picker's songs on the local server: three pages of the 45
// songs read "from" as the client sends it, and each song's file is a
// sound-only clip with a suggested file name.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <set>

#include "AVAsset.h"
#include "AVMediaFormat.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DevServerTest.h"
#include "SongReplies.h"
#include "Sandbox.h"
#include "TestFiles.h"

namespace {

// Exercises the song list through the client's own request code and the song files through a plain
// HTTP client, both against the running local server. The helper asks for a stretch of the list
// and returns the raw JSON, so the tests see names and addresses as the server sent them. The
// second test takes its address from that list, downloads the clip to the sandbox and opens it as
// a media asset.
class SongRepliesTest : public DevServerTest {
protected:
    // The list as the picker asks for it: by its path, not an API key.
    Json songsFrom(int64_t from, int64_t count = 20) {
        Json data;
        bool answered = false;
        ZUVBaseClient::create()->requestDataFromUrl(
            BuildApiUrl("/GetSongsList"), {{"token", ""}, {"myuid", 0}, {"from", from}, {"cnt", count}},
            [&](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
                answered = true;
                EXPECT_TRUE(success && result && result->success) << from;
                if (result) data = result->dataOriginal();
            });
        // The callback writes to locals by reference, so the request has to finish before this
        // function returns.
        runUntilIdle();
        EXPECT_TRUE(answered);
        return data;
    }
};

TEST_F(SongRepliesTest, ThreePagesHoldEveryOneOfTheFortyFiveSongsOnce) {
    std::vector<std::string> names;
    // Positions count from 1, and 0 is read as 1. The three requests therefore cover songs 1 to
    // 20, 21 to 40 and 41 to 45, which gives 20, 20 and 5 entries.
    for (int from : {0, 21, 41}) {
        const Json songs = songsFrom(from);
        ASSERT_TRUE(songs.is_array());
        EXPECT_EQ(songs.size(), from == 41 ? 5u : 20u) << from;
        for (const Json& song : songs) {
            names.push_back(song["name"]);
            EXPECT_EQ(std::string(song["url"]).rfind(server->webSiteBase() + "/media/song/", 0), 0u);
        }
    }
    EXPECT_EQ(names.size(), SongReplies::kSongCount);
    // A set drops repeated names, so an equal size shows that no song came on two pages.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), SongReplies::kSongCount);
    EXPECT_EQ(songsFrom(1)[0]["name"], names[0])
        << "from 1 starts at the first song too";
    EXPECT_TRUE(songsFrom(61).empty());
}

TEST_F(SongRepliesTest, ASongIsASoundOnlyClipWithASuggestedName) {
    // Two songs are asked for and the second taken, which has to agree with song-2.m4a and with
    // songs()[1] below.
    const std::string url = songsFrom(0, 2)[1]["url"];
    httplib::Client client("127.0.0.1", server->port());
    auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Disposition"), "attachment; filename=\"song-2.m4a\"");
    const std::string path = Sandbox::temporaryDirectory() + "/song.m4a";
    {
        // The inner scope closes the stream, so the bytes are on disk before the asset opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out << served->body;
    }
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->firstTrackWithMediaType(AVMediaTypeAudio));
    EXPECT_FALSE(asset->firstTrackWithMediaType(AVMediaTypeVideo));
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), SongReplies::songs()[1].seconds, 0.2);
    // File numbers run from 1 to 45, so 46 and 0 are the nearest ones outside.
    EXPECT_EQ(client.Get("/media/song/46.m4a")->status, 404);
    EXPECT_EQ(client.Get("/media/song/0.m4a")->status, 404);
}

}  // namespace

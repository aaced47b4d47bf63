// The music picker: its pages and footer, a song's download, preview and
// hand-back, the kept list across visits and installs, and bad input.
#include <filesystem>

#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "Digest.h"
#include "KeyValueCache.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "RefreshFooter.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "UIScrollView+Refresh.h"
#include "MusicPickerTest.h"

namespace {

// A table without a footer gives the default state instead of a null access.
RefreshState footerState(const std::shared_ptr<ZUVSelectMusicViewController>& picker) {
    auto footer = UIScrollView_Refresh::footer(*picker->tableView());
    return footer ? footer->state() : RefreshState{};
}

// Starts the footer's refresh without a drag. The footer must exist, so call this after open(),
// and run the queue afterwards to let the reply arrive.
void pull(const std::shared_ptr<ZUVSelectMusicViewController>& picker) {
    UIScrollView_Refresh::footer(*picker->tableView())->beginRefreshing();
}

TEST_F(MusicPickerTest, TheFirstVisitShowsNoMusicChosenThenPagesFromZeroTwentyOneAndFortyOne) {
    answerListOnce(songs(1, 20));
    open();
    ASSERT_EQ(listFroms(), std::vector<std::string>{"0"});
    auto query = server.lastRequest().query;
    EXPECT_NE(query.find("cnt=20"), std::string::npos);
    EXPECT_NE(query.find("myuid=0"), std::string::npos);
    EXPECT_NE(query.find("token="), std::string::npos);

    // Section 0 holds the single "no music" row and section 1 the songs, so song n is at row n - 1
    // of section 1.
    EXPECT_EQ(picker->tableView()->numberOfSections(), 2);
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(1), 20);
    auto none = cellAt<ZUVSelectMusicNonMusicCell>(0, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->musicTitle()->text(), "无背景音乐");
    EXPECT_FALSE(none->iconView()->isHidden());
    // "No music" is an entry of its own, not a null selection. That is why "完成" is enabled at once
    // and has something to hand back.
    EXPECT_EQ(picker->selectedMusic, picker->nonMusic());
    EXPECT_EQ(picker->heightForHeaderInSection(picker->tableView(), 0), 0);
    EXPECT_EQ(picker->heightForHeaderInSection(picker->tableView(), 1), 25);
    EXPECT_TRUE(picker->rightBtn()->isEnabled());
    EXPECT_EQ(footerState(picker), RefreshStateIdle) << "the first page leaves the footer alone";
    auto first = cellAt(1, 0);
    EXPECT_EQ(first->musicTitle()->text(), "song 1");
    EXPECT_TRUE(first->iconView()->isHidden());
    EXPECT_TRUE(cellAt(1, 19)->line()->isHidden()) << "the last row has no bottom line";

    // A failed second page is asked for again, from the same place.
    LoopbackServer::Reply down;
    down.status = 500;
    down.body = "down";
    server.replyOnce("GET", "/qvapi/GetSongsList", down);
    pull(picker);
    runUntilIdle();
    // The page counter moves only on success. It stays at 1 after the error, so the next pull asks
    // from 21 again, and the idle footer lets that pull happen.
    EXPECT_EQ(picker->page(), 1);
    EXPECT_EQ(footerState(picker), RefreshStateIdle);
    answerListOnce(songs(21, 20));
    pull(picker);
    runUntilIdle();
    EXPECT_EQ(footerState(picker), RefreshStateIdle) << "20 more: more may come";
    answerListOnce(songs(41, 19));
    pull(picker);
    runUntilIdle();
    // The first page is asked from 0, later ones from page * 20 + 1: 1 * 20 + 1 = 21, twice
    // because of the error, then 2 * 20 + 1 = 41. The sizes add up to 20 + 20 + 19 = 59.
    EXPECT_EQ(listFroms(), (std::vector<std::string>{"0", "21", "21", "41"}));
    EXPECT_EQ(picker->musicList().size(), 59u);
    EXPECT_EQ(footerState(picker), RefreshStateNoMoreData) << "19: the end";

    // Leaving with the no-music entry.
    finger.tap(picker->rightBtn());
    runUntilIdle();
    ASSERT_EQ(chooser->chosen.size(), 1u);
    EXPECT_TRUE(chooser->chosen[0]->isNonMusic());
    EXPECT_NE(navigation->topViewController(), picker);
}

TEST_F(MusicPickerTest, ATappedSongDownloadsPlaysTwiceAndIsKeptWhenDone) {
    answerList(songs(1, 5));
    serveSong(2, songBytes(8));
    open();
    // A direct selection lets no time pass, so the checks down to the next runUntilIdle see the
    // download in flight. Row 1 is song 2, the only one the server has a file for.
    selectRow(1, 1);
    // The same entry object is followed through the whole test: the download fills in its file
    // address, and the delegate must receive this very pointer.
    auto song = picker->musicList()[1];
    EXPECT_TRUE(song->musicSelected);
    EXPECT_FALSE(picker->rightBtn()->isEnabled());
    auto row = cellAt(1, 1);
    EXPECT_FALSE(row->dotView()->isHidden()) << "the dot spins while it downloads";
    EXPECT_TRUE(row->dotView()->layer()->animationForKey(ZUVSelectMusicDownloadMusicCell::kLoadingAnimationKey));
    // "完成" does nothing before the song is there.
    picker->completeSelectedMusic();
    EXPECT_TRUE(chooser->chosen.empty());

    runUntilIdle();
    ASSERT_TRUE(song->downloaded);
    ASSERT_TRUE(song->fileUrl);
    // The name is the SHA-1 of the full address, not the "track.m4a" the server offers, so songs
    // offered under one file name do not overwrite each other.
    const std::string expected = ZUVSelectMusicViewController::musicFolder() + "/" +
                                 Digest::sha1Hex(server.url("/song/2.m4a")) + ".m4a";
    EXPECT_EQ(song->fileUrl->path(), expected) << "named by its address, the server's extension kept";
    EXPECT_TRUE(std::filesystem::exists(expected));
    ASSERT_TRUE(picker->audioPlayer());
    EXPECT_TRUE(picker->audioPlayer()->isPlaying());
    // The player counts repeats, so 1 means two plays.
    EXPECT_EQ(picker->audioPlayer()->numberOfLoops, 1);
    EXPECT_TRUE(picker->rightBtn()->isEnabled());
    row = cellAt(1, 1);
    EXPECT_TRUE(row->dotView()->isHidden());
    EXPECT_FALSE(row->iconView()->isHidden());
    // Matches the eight-second clip served above.
    EXPECT_EQ(row->timeLength()->text(), "00:08");

    finger.tap(picker->rightBtn());
    runUntilIdle();
    ASSERT_EQ(chooser->chosen.size(), 1u);
    EXPECT_EQ(chooser->chosen[0], song);
    auto kept = ZUVSelectMusicViewController::cachedMusicList();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->name, "song 2");
    EXPECT_EQ(kept[0]->fileUrl, song->fileUrl);

    // The downloaded songs are the user's: clearing the cache keeps them,
    // also for the next start.
    ZUVFileService::clearAllFiles();
    // Dropping the singletons imitates a new start: the list read next has to come from what was
    // stored, not from objects left in memory.
    SingletonRegistry::reset();
    kept = ZUVSelectMusicViewController::cachedMusicList();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->fileUrl, song->fileUrl);
    EXPECT_TRUE(std::filesystem::exists(expected));
}

TEST_F(MusicPickerTest, ARowTappedDuringADownloadKeepsTheChoiceAndTheSongIsOnlyMarked) {
    answerList(songs(1, 5));
    serveSong(3, songBytes(8));
    open();
    selectRow(1, 2);
    EXPECT_FALSE(picker->rightBtn()->isEnabled());
    // Choosing another row does not cancel the download. The button is enabled again at once,
    // since the no-music entry has no file to wait for.
    selectRow(0, 0);  // "无背景音乐" while the song still downloads
    EXPECT_TRUE(picker->rightBtn()->isEnabled());
    runUntilIdle();
    auto song = picker->musicList()[2];
    // The finished song is marked and joins the downloaded list, but it neither takes the choice
    // back nor starts to play.
    EXPECT_TRUE(song->downloaded);
    EXPECT_FALSE(song->musicSelected);
    EXPECT_FALSE(picker->audioPlayer()) << "only the chosen song plays";
    EXPECT_EQ(picker->selectedMusic, picker->nonMusic());
    EXPECT_EQ(picker->downloadedList().size(), 1u);
}

TEST_F(MusicPickerTest, AKeptSongIsChosenAgainWhenItsPageArrivesAndPlaysFromThisInstall) {
    // A song kept by an earlier install, whose file sits in this install's music folder.
    const std::string folder = ZUVSelectMusicViewController::musicFolder();
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the whole clip is on disk before the picker reads
        // it.
        std::ofstream out(folder + "/old.m4a", std::ios::binary);
        out << songBytes(9);
    }
    auto kept = ZUVMusicEntity::create();
    kept->name = "song 23";
    kept->downloaded = true;
    // The folder part of this address belongs to another install and does not exist here. Only the
    // file name "old.m4a" can still be used, joined to the present music folder.
    kept->fileUrl = NSURL::URLWithString("file:///var/mobile/Containers/Data/Application/OLD-INSTALL/Documents/music/old.m4a");
    kept->netUrl = NSURL::URLWithString(server.url("/song/23.m4a"));
    // Stored under the same name and key the picker reads its kept list from, so this must happen
    // before open(). The entry has no time, so the length shown later must be worked out from the
    // nine-second file.
    ZUVUserDataStores::storeWithName("musicCache")->setObject(Value(Value::List{Value(kept)}), "musicList");

    auto current = ZUVMusicEntity::create();
    // Only the name is set, so the name is all the picker can match by.
    current->name = "song 23";
    answerListOnce(songs(1, 20));
    open(current);
    EXPECT_FALSE(picker->nonMusic()->musicSelected);
    EXPECT_EQ(picker->selectedMusic, current) << "not on the first page";
    answerListOnce(songs(21, 20));
    pull(picker);
    runUntilIdle();
    // Song 23 is at index 22 of the joined list, the third entry of the second page.
    auto shown = picker->musicList()[22];
    EXPECT_EQ(shown->name, "song 23");
    // The selection moves from the caller's object to the list's own entry, which also carries the
    // kept download.
    EXPECT_EQ(picker->selectedMusic, shown);
    EXPECT_TRUE(shown->musicSelected);
    EXPECT_TRUE(shown->downloaded);
    EXPECT_EQ(cellAt(1, 22)->timeLength()->text(), "00:09") << "read from this install's file";

    tapRow(1, 22);
    ASSERT_TRUE(picker->audioPlayer());
    EXPECT_EQ(picker->audioPlayer()->url().path(), folder + "/old.m4a");
    // Two requests are the two list pages, so the tap was served from the kept file.
    EXPECT_EQ(server.requests().size(), 2u) << "nothing downloads again";
}

TEST_F(MusicPickerTest, BadRepliesDownloadsAndKeptListsGiveNoSongAndNoCrash) {
    // A damaged kept list reads as empty.
    ZUVUserDataStores::storeWithName("musicCache")->setObject(Value(Json("not a list")), "musicList");
    EXPECT_TRUE(ZUVSelectMusicViewController::cachedMusicList().empty());
    // A proper list this time, but with a number where a song should be: the element is dropped
    // and the rest of the reading goes on.
    ZUVUserDataStores::storeWithName("musicCache")->setObject(Value(Value::List{Value(Json(3))}), "musicList");
    EXPECT_TRUE(ZUVSelectMusicViewController::cachedMusicList().empty());

    // Data that is no list.
    answerListOnce(Json{{"name", "x"}});
    open();
    EXPECT_TRUE(picker->musicList().empty());
    // A malformed reply does not count as a page, so the first page can be asked for again, as is
    // done below.
    EXPECT_EQ(picker->page(), 0);

    // Entries without a name or a usable address are left out.
    Json mixed = Json::array();
    mixed.push_back({{"url", server.url("/song/1.m4a")}});
    mixed.push_back({{"name", "no address"}});
    mixed.push_back({{"name", "a file"}, {"url", "file:///etc/passwd"}});
    // A number as name is not turned into text; the entry is dropped although its address is fine.
    mixed.push_back({{"name", 7}, {"url", server.url("/song/1.m4a")}});
    mixed.push_back({{"name", "escaped"}, {"url", server.url("/song/%E6%AD%8C.m4a")}});
    mixed.push_back({{"name", "not a song"}, {"url", server.url("/page/歌.html")}});
    mixed.push_back("text");
    answerListOnce(mixed);
    picker->fetchDataFrom(0, 20);
    runUntilIdle();
    // Of seven entries the fifth and the sixth remain. The others lack a name or an address, use a
    // file address, have a number for a name, or are no object at all.
    ASSERT_EQ(picker->musicList().size(), 2u);
    EXPECT_EQ(picker->musicList()[0]->netUrl->absoluteString(), server.url("/song/%E6%AD%8C.m4a"))
        << "escapes are not escaped again";
    // The raw character becomes its three UTF-8 bytes, E6 AD 8C, in escaped form, the same text
    // the entry before it already carried.
    EXPECT_EQ(picker->musicList()[1]->netUrl->absoluteString(), server.url("/page/%E6%AD%8C.html"));

    // A download that is no sound: not kept, nothing plays, the row can be tried again.
    LoopbackServer::Reply page;
    page.headers.set("Content-Type", "text/html");
    page.body = "<html>not a song</html>";
    server.reply("GET", "/page/歌.html", page);
    tapRow(1, 1);
    runUntilIdle();
    auto song = picker->musicList()[1];
    EXPECT_FALSE(song->downloaded);
    EXPECT_FALSE(picker->audioPlayer());
    // The row is chosen but has no file, so there is nothing to hand back yet.
    EXPECT_FALSE(picker->rightBtn()->isEnabled());
    EXPECT_TRUE(picker->downloadedList().empty());
    // Nothing of the rejected page stays on disk. The call throws if the folder is missing, so the
    // folder has to exist by now.
    EXPECT_TRUE(std::filesystem::is_empty(ZUVSelectMusicViewController::musicFolder()));
}

TEST_F(MusicPickerTest, AHugeReplyMakesRowsOfItsFirstSongsOnly) {
    answerListOnce(songs(1, 100000));
    open();
    // The request asks for 20, but the limit must hold even when the server ignores that. The last
    // name shows that the cut keeps the head of the list in order, since song n is at index n - 1.
    ASSERT_EQ(picker->musicList().size(), ZUVReplyList::kMostPerPage);
    EXPECT_EQ(picker->musicList().back()->name, "song " + std::to_string(ZUVReplyList::kMostPerPage));
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(1), static_cast<int64_t>(ZUVReplyList::kMostPerPage));
}

TEST_F(MusicPickerTest, ASongArchivesUnderItsKeysAndReadsBack) {
    auto song = ZUVMusicEntity::create();
    song->name = "song 1";
    song->time = "01:02";
    song->downloaded = true;
    song->fileUrl = NSURL::fileURLWithPath(Sandbox::documentsPath() + "/music/a.m4a");
    song->netUrl = NSURL::URLWithString("https://songs.example/a.m4a");
    song->ratio = 0.5;
    // Vectors compare in order, so adding, renaming or moving a property fails here. These names
    // are also the archive's keys, and songs stored earlier are read by them.
    EXPECT_EQ(ZUVMusicEntity::propertyOfSelf(),
              (std::vector<std::string>{"downloaded", "musicSelected", "playing", "fresh", "name", "time", "fileUrl",
                                        "netUrl", "ratio"}));
    auto text = NSKeyedArchiver::archivedTextWithRootObject(Value(Value::List{Value(song)}));
    ASSERT_TRUE(text);
    // The quotes are part of the search, so a key is not found by accident inside a longer word.
    for (const auto& key : ZUVMusicEntity::propertyOfSelf()) EXPECT_NE(text->find("\"" + key + "\""), std::string::npos) << key;
    // The list goes through archive text and back, so the entry compared below is a new object
    // built from the stored keys alone.
    auto back = ZUVMusicEntity::musicListFromValue(NSKeyedUnarchiver::unarchiveObjectWithText(*text));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->name, "song 1");
    EXPECT_EQ(back[0]->time, "01:02");
    EXPECT_TRUE(back[0]->downloaded);
    EXPECT_EQ(back[0]->fileUrl, song->fileUrl);
    EXPECT_EQ(back[0]->netUrl, song->netUrl);
    EXPECT_DOUBLE_EQ(back[0]->ratio, 0.5);
    EXPECT_NE(back[0]->description().find("name: song 1"), std::string::npos);

    // A kept address that is no web address spoils the entry.
    auto bad = ZUVMusicEntity::create();
    // The name is valid, which leaves the address as the only reason to refuse the entry.
    bad->name = "x";
    bad->netUrl = NSURL::URLWithString("file:///etc/passwd");
    auto spoiled = NSKeyedArchiver::archivedTextWithRootObject(Value(Value::List{Value(bad)}));
    ASSERT_TRUE(spoiled);
    // Archiving accepts the entry; the check comes on reading, and it drops the whole entry
    // instead of just clearing its address.
    EXPECT_TRUE(ZUVMusicEntity::musicListFromValue(NSKeyedUnarchiver::unarchiveObjectWithText(*spoiled)).empty());
}

}  // namespace

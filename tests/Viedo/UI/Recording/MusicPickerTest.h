/*
 * Runs the music picker in a real navigation stack against a loopback server that plays both the
 * list service and the song host. A test queues list replies and song files first, then calls
 * open(), which pushes the picker and lets the first page arrive. After that it drives rows by
 * finger or by a direct selection, and reads the results from the picker, from the recording
 * delegate and from the server's request log. Replies and downloads move on only while the test
 * runs the queue, so states in between can be checked.
 */
#pragma once
// The music picker against a real HTTP server on 127.0.0.1: the song list
// pages and the song files (sound-only clips of the sample-media program).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "Finger.h"
#include "Json.h"
#include "LoopbackServer.h"
#include "NSBundle.h"
#include "SampleMedia.h"
#include "Settings.h"
#include "TestFiles.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UIWindow.h"
#include "UI/Recording/ZUVSelectMusicDownloadMusicCell.h"
#include "UI/Recording/ZUVSelectMusicViewController.h"

// The server is a plain member with no start call here, and SetUp already reads its address for
// the settings. Those settings are written before a picker exists, so its first request finds
// them.
class MusicPickerTest : public UIKitTest {
protected:
    // Writes down what the picker hands back.
    class Chooser : public ZUVSelectMusicViewControllerDelegate {
    public:
        // Announces that the optional callback below is implemented.
        bool implementsSelectMusicViewControllerDidSelectedMusic() const override { return true; }
        void SelectMusicViewControllerDidSelectedMusic(const std::shared_ptr<ZUVSelectMusicViewController>&,
                                                       const std::shared_ptr<ZUVMusicEntity>& music) override {
            chosen.push_back(music);
        }
        // Holds the pointers as handed over, so a test can check that the chosen entry is the one
        // in the picker's own list.
        std::vector<std::shared_ptr<ZUVMusicEntity>> chosen;
    };

    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        setSetting(SettingsKey::requestSignSalt, "tstSalt#9");
        // Both base addresses lead to the loopback server, so list requests arrive there whichever
        // of the two the app uses.
        setSetting(SettingsKey::apiBaseProduction, server.url("/qvapi"));
        setSetting(SettingsKey::apiBaseTest, server.url("/qvapi"));
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        chooser = std::make_shared<Chooser>();
    }
    void TearDown() override {
        // The picker and its window are let go and the remaining work is drained while the server
        // still answers. Stopping the server first would leave late requests without a partner.
        picker = nullptr;
        navigation = nullptr;
        window = nullptr;
        advance(2);
        runUntilIdle();
        server.stop();
        UIKitTest::TearDown();
    }

    // A sound-only clip of `seconds`, as the server keeps its songs.
    static std::string songBytes(double seconds, double hertz = 440) {
        SampleMediaOptions options;
        options.video = false;
        options.durationSeconds = seconds;
        options.toneHertz = hertz;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary, so zero bytes and line ends arrive unchanged. If no
        // sample could be made, the expectation above has failed and the result is an empty
        // string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Songs `first`... of the list, `count` of them, each at "/song/<n>.m4a".
    Json songs(int first, int count) const {
        Json list = Json::array();
        // Numbers start at `first`: songs(21, 20) gives "song 21" to "song 40". A song's row is
        // therefore its number less one, counted over all pages.
        for (int n = first; n < first + count; ++n)
            list.push_back({{"name", "song " + std::to_string(n)}, {"url", server.url("/song/" + std::to_string(n) + ".m4a")}});
        return list;
    }
    // Not limited to one request, unlike answerListOnce; meant for tests that need a single page.
    void answerList(const Json& data) {
        server.replyJson("GET", "/qvapi/GetSongsList", Json{{"errcode", 0}, {"errmsg", ""}, {"data", data}}.dump());
    }
    // Answers one list request, so paging tests queue each page just before the pull that fetches
    // it.
    void answerListOnce(const Json& data) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "application/json");
        reply.body = Json{{"errcode", 0}, {"errmsg", ""}, {"data", data}}.dump();
        server.replyOnce("GET", "/qvapi/GetSongsList", reply);
    }
    void serveSong(int n, const std::string& bytes) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "audio/mp4");
        // The offered file name differs from the last part of the address, so a test can tell
        // which of them the stored file is named after.
        reply.headers.set("Content-Disposition", "attachment; filename=\"track.m4a\"");
        reply.body = bytes;
        server.reply("GET", "/song/" + std::to_string(n) + ".m4a", reply);
    }

    // A null `current` stands for a visit with nothing chosen yet. The second layout is needed
    // because the rows come with the reply, after the first layout has been done.
    void open(const std::shared_ptr<ZUVMusicEntity>& current = nullptr) {
        picker = ZUVSelectMusicViewController::create();
        picker->delegate = chooser;
        picker->selectedMusic = current;
        navigation->pushViewController(picker, false);
        window->layoutIfNeeded();
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // The "from" of every list request, in order.
    std::vector<std::string> listFroms() const {
        std::vector<std::string> froms;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/GetSongsList") continue;
            auto at = request.query.find("from=");
            // For "from=21&cnt=20" the match is at 0 and the "&" at 7, so 7 - 0 - 5 = 2
            // characters, "21", are taken. If nothing follows, find gives npos, the length stays
            // huge, and substr stops at the end of the text. A request without the field gives an
            // empty entry.
            froms.push_back(at == std::string::npos ? "" : request.query.substr(at + 5, request.query.find('&', at) - at - 5));
        }
        return froms;
    }
    // A finger on the row, scrolled into sight first.
    void tapRow(int64_t section, int64_t row) {
        auto table = picker->tableView();
        const auto path = NSIndexPath::indexPathForRow(row, section);
        table->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath(path);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(cell) << section << "/" << row;
        finger.tap(cell);
    }
    // A selection as the table reports it, with no time passing (a
    // download stays in flight until the next runUntilIdle).
    void selectRow(int64_t section, int64_t row) {
        picker->didSelectRowAtIndexPath(picker->tableView(), NSIndexPath::indexPathForRow(row, section));
    }
    // Scrolls first, because a table has cells only for rows in sight. The result is null when
    // there is no cell or when it is of another class, so the no-music row needs its own class as
    // `Cell`. Fetch the cell again after a state change, as the table may have replaced it.
    template <class Cell = ZUVSelectMusicDownloadMusicCell>
    std::shared_ptr<Cell> cellAt(int64_t section, int64_t row) {
        auto table = picker->tableView();
        const auto path = NSIndexPath::indexPathForRow(row, section);
        table->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
    }

    // Declared before the interface objects, so it is destroyed after them.
    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVSelectMusicViewController> picker;
    std::shared_ptr<Chooser> chooser;
    Finger finger;
};

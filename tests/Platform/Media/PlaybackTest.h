#pragma once
// The fixture of the playback tests: clips served from a loopback server or
// read from files, players with a layer, and readers of what the layer
// shows (the sample clips' frame numbers).
#include <memory>
#include <string>
#include <vector>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "LoopbackServer.h"
#include "MediaTest.h"
#include "NSNotificationCenter.h"
#include "SampleFrameCode.h"

class PlaybackTest : public MediaTest {
protected:
    // Serves the file's bytes at `path` of the loopback server (ranges
    // answered) and answers the URL.
    NSURL serve(const std::string& path, const std::string& file) {
        server.reply("GET", path, clipReply(readBytes(file)));
        return *NSURL::URLWithString(server.url(path));
    }

    // A player of `item` shown by a layer of the picture's size in device
    // pixels (2 a point), so that its pictures come at their own size.
    struct Playback {
        AVPlayerItemPtr item;
        AVPlayerPtr player;
        AVPlayerLayerPtr layer;
    };
    static Playback playbackOf(const AVPlayerItemPtr& item) {
        Playback playback{item, AVPlayer::playerWithPlayerItem(item), nullptr};
        playback.layer = AVPlayerLayer::playerLayerWithPlayer(playback.player);
        playback.layer->setFrame(CGRectMake(0, 0, 180, 320));
        return playback;
    }

    // The frame number the layer shows; -1 without a readable picture.
    static std::int64_t shownFrame(const AVPlayerLayer& layer) {
        if (!layer.contents()) return -1;
        return SampleFrameCode::readFrameNumber(*layer.contents()).value_or(-1);
    }

    // Counts the item's played-to-end notifications.
    struct EndCounter {
        explicit EndCounter(const AVPlayerItemPtr& item) {
            NSNotificationCenter::defaultCenter()->addObserver(
                this, AVPlayerItemDidPlayToEndTimeNotification,
                [this](const std::shared_ptr<NSNotification>&) { ++count; }, item);
        }
        ~EndCounter() { NSNotificationCenter::defaultCenter()->removeObserver(this); }
        int count = 0;
    };

    LoopbackServer server;
};

#pragma once
// A video or song file as a whole: its duration and tracks, read from the
// file without playing it. The facts are read once, on first use (which
// blocks the caller while the file is probed) or ahead of time with
// loadValuesAsynchronouslyForKeys. An unreadable file has a zero duration
// and no tracks; statusOfValueForKey tells why.
//
// Local files (file URLs, bundle files) and remote ones (http and https,
// fetched as they are read). A remote file is never read on the main
// thread, whose run loop brings its bytes: there the facts stay unknown
// until an asynchronous load or a player item has read them. Thread-safe.
//
// A composition (AVMutableComposition) is an asset too: it answers these
// from its own tracks, and readers of its bytes get its flattened movie.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AVAssetTrack.h"
#include "CMTime.h"
#include "LiveStreamResource.h"
#include "MediaByteSource.h"
#include "MediaFacts.h"
#include "MediaLimits.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"
#include "RemoteMediaResource.h"
#include "WorkerActivity.h"

enum AVKeyValueStatus : int64_t {
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3,
    AVKeyValueStatusCancelled = 4,
};

class AVAsset : public NSObject {
public:
    static std::shared_ptr<AVAsset> assetWithURL(const NSURL& url);
    // A live stream at an http or https URL: one GET whose MPEG-TS body
    // runs on while the stream is on air. Its duration is indefinite and it
    // cannot seek. Only an asset made here reads a stream; a file URL or
    // other format never is one.
    static std::shared_ptr<AVAsset> liveStreamAssetWithURL(const NSURL& url);
    bool isLiveStream() const { return live_; }

    const NSURL& URL() const { return url_; }

    virtual CMTime duration();
    virtual std::vector<AVAssetTrackPtr> tracks();
    // AVMediaTypeVideo or AVMediaTypeAudio.
    std::vector<AVAssetTrackPtr> tracksWithMediaType(const std::string& mediaType);
    // The first and the last track of a kind; null when there is none.
    AVAssetTrackPtr firstTrackWithMediaType(const std::string& mediaType);
    AVAssetTrackPtr lastTrackWithMediaType(const std::string& mediaType);
    // The file was read and holds a track we can decode.
    virtual bool isPlayable();

    // Reads the facts on a worker; `handler` runs on the main queue once
    // every key ("duration", "tracks", "playable") has a status.
    virtual void loadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> handler);
    // Unknown before any read, Loaded, or Failed with the file's error.
    virtual AVKeyValueStatus statusOfValueForKey(const std::string& key, std::shared_ptr<NSError>* error) const;

    // Stops every fetch of a remote file for this asset, and any later one:
    // their reads fail and waiting loads end as cancelled.
    void cancelLoading();

    // For the media engine (stills, playback): the facts, read on first use;
    // null with the error for an unreadable file.
    virtual std::shared_ptr<const MediaFacts> mediaFacts(std::shared_ptr<NSError>* error = nullptr);
    // The facts a player item or an image generator read while opening the
    // file itself, so the asset need not read them again.
    virtual void adoptFacts(const MediaFacts& facts);
    bool isRemote() const { return url_.isHTTP() || url_.isHTTPS(); }
    // A new reader of the file's bytes; each decoder opens its own. For a
    // remote file `remote` gets the fetch behind it, to watch what arrived.
    // For a live stream `live` gets the stream behind it.
    virtual std::unique_ptr<MediaByteSource> openSource(std::shared_ptr<NSError>* error,
                                                        std::shared_ptr<RemoteMediaResource>* remote = nullptr,
                                                        std::shared_ptr<LiveStreamResource>* live = nullptr);
    // The limits every read of this asset runs under.
    MediaLimits mediaLimits() const;
    void setMediaLimits(const MediaLimits& limits);

private:
    // `reader`: the loading thread's activity, idle while it waits for bytes.
    void loadIfNeeded(const std::shared_ptr<WorkerActivity>& reader = nullptr);
    void finishLoad(std::shared_ptr<const MediaFacts> facts, std::shared_ptr<NSError> error);

    // Registers a fetch for cancelLoading; false (and `error` set) once the
    // loading was cancelled.
    template <typename Resource>
    bool keepFetch(std::vector<std::weak_ptr<Resource>>& fetches, const std::shared_ptr<Resource>& resource,
                   std::shared_ptr<NSError>* error);

    NSURL url_;
    bool live_ = false;
    std::mutex loadMutex_;  // held while the file is probed
    mutable std::mutex stateMutex_;
    MediaLimits limits_;
    AVKeyValueStatus status_ = AVKeyValueStatusUnknown;
    std::shared_ptr<const MediaFacts> facts_;
    std::vector<AVAssetTrackPtr> tracks_;
    std::shared_ptr<NSError> error_;
    bool cancelled_ = false;
    std::vector<std::weak_ptr<RemoteMediaResource>> fetches_;
    std::vector<std::weak_ptr<LiveStreamResource>> liveFetches_;
};

using AVAssetPtr = std::shared_ptr<AVAsset>;

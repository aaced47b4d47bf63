/*
 * Reads a media file's facts once and answers duration, tracks and playability from them. The
 * getters go through loadIfNeeded, which opens a byte source, probes it with MediaFile and hands
 * the outcome to finishLoad; adoptFacts enters at finishLoad with facts read elsewhere. loadMutex_
 * lets one probe run at a time, while stateMutex_ guards the results, the cancel flag and the
 * lists of open fetches for short moments. When both are needed, loadMutex_ is taken first.
 */
#include "AVAsset.h"

#include <limits>
#include <thread>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "DispatchQueue.h"
#include "MediaFile.h"
#include "NSRunLoop.h"
#include "URLError.h"

namespace {

// The lists hold weak pointers, so a fetch whose readers are gone is skipped.
template <typename Resource>
void closeAll(const std::vector<std::weak_ptr<Resource>>& fetches) {
    for (const auto& fetch : fetches)
        if (auto resource = fetch.lock()) resource->close();
}

// A remote file's facts are read on a thread of their own: the global
// queue may run on the main loop (tests), whose turns bring the bytes.
void loadOnOwnThread(std::function<void(const std::shared_ptr<WorkerActivity>& reader)> work,
                     std::function<void()> completion) {
    // The completion is queued on the main queue before the activity goes idle, so by the time
    // this thread counts as idle its result has been handed over.
    auto activity = std::make_shared<WorkerActivity>();
    std::thread([activity, work = std::move(work), completion = std::move(completion)] {
        work(activity);
        DispatchQueue::main()->async(completion);
        activity->idle();
    }).detach();
}

}  // namespace

std::shared_ptr<AVAsset> AVAsset::assetWithURL(const NSURL& url) {
    auto asset = createObject<AVAsset>();
    asset->url_ = url;
    return asset;
}

std::shared_ptr<AVAsset> AVAsset::liveStreamAssetWithURL(const NSURL& url) {
    auto asset = assetWithURL(url);
    asset->live_ = true;
    return asset;
}

CMTime AVAsset::duration() {
    // Answered before any read, so asking a live stream for its duration opens no connection. For
    // other assets, zero covers both an unreadable file and a remote one asked on the main thread
    // before its facts are in.
    if (live_) return kCMTimeIndefinite;
    auto facts = mediaFacts();
    return facts ? CMTimeMakeWithSeconds(facts->durationSeconds, facts->timescale) : kCMTimeZero;
}

std::vector<AVAssetTrackPtr> AVAsset::tracks() {
    loadIfNeeded();
    std::lock_guard lock(stateMutex_);
    return tracks_;
}

std::vector<AVAssetTrackPtr> AVAsset::tracksWithMediaType(const std::string& mediaType) {
    std::vector<AVAssetTrackPtr> matching;
    // tracks() is virtual, so a subclass with its own tracks gets matching answers from this and
    // from the first and last lookups built on it.
    for (auto& track : tracks())
        if (track->mediaType() == mediaType) matching.push_back(track);
    return matching;
}

AVAssetTrackPtr AVAsset::firstTrackWithMediaType(const std::string& mediaType) {
    auto matching = tracksWithMediaType(mediaType);
    return matching.empty() ? nullptr : matching.front();
}

AVAssetTrackPtr AVAsset::lastTrackWithMediaType(const std::string& mediaType) {
    auto matching = tracksWithMediaType(mediaType);
    return matching.empty() ? nullptr : matching.back();
}

bool AVAsset::isPlayable() {
    for (auto& track : tracks())
        if (track->facts().decodable) return true;
    return false;
}

void AVAsset::loadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> handler) {
    {
        std::lock_guard lock(stateMutex_);
        // A status that is already settled stays as it is. In that case loadIfNeeded returns at
        // once and the handler still runs.
        if (status_ == AVKeyValueStatusUnknown) status_ = AVKeyValueStatusLoading;
    }
    auto self = std::static_pointer_cast<AVAsset>(shared_from_this());
    auto completion = [handler = std::move(handler)] {
        if (handler) handler();
    };
    // The strong self in the work keeps the asset alive until the load is over, even if the caller
    // drops it.
    if (isRemote()) {
        loadOnOwnThread([self](const std::shared_ptr<WorkerActivity>& reader) { self->loadIfNeeded(reader); },
                        std::move(completion));
    } else {
        dispatchToGlobalThenMain([self] { self->loadIfNeeded(); }, std::move(completion));
    }
}

// The key is ignored: one probe settles duration, tracks and playability together, so they share a
// status. The error is handed out for Failed alone; a cancelled load reports its status with a
// null error here, while mediaFacts still gives the error.
AVKeyValueStatus AVAsset::statusOfValueForKey(const std::string&, std::shared_ptr<NSError>* error) const {
    std::lock_guard lock(stateMutex_);
    if (error) *error = status_ == AVKeyValueStatusFailed ? error_ : nullptr;
    return status_;
}

void AVAsset::cancelLoading() {
    std::vector<std::weak_ptr<RemoteMediaResource>> fetches;
    std::vector<std::weak_ptr<LiveStreamResource>> liveFetches;
    {
        // The flag and the lists change under one lock, so a fetch is either in the lists taken
        // here or refused by keepFetch. Closing waits until the lock is released, because the
        // loading thread needs stateMutex_ to record its result. The flag is not reset, so later
        // remote opens fail too.
        std::lock_guard lock(stateMutex_);
        cancelled_ = true;
        fetches.swap(fetches_);
        liveFetches.swap(liveFetches_);
    }
    closeAll(fetches);
    closeAll(liveFetches);
}

// Null facts can come with a null error: a remote file asked on the main thread before anything
// was read has neither.
std::shared_ptr<const MediaFacts> AVAsset::mediaFacts(std::shared_ptr<NSError>* error) {
    loadIfNeeded();
    std::lock_guard lock(stateMutex_);
    if (error) *error = error_;
    return facts_;
}

void AVAsset::adoptFacts(const MediaFacts& facts) {
    finishLoad(std::make_shared<MediaFacts>(facts), nullptr);
}

std::unique_ptr<MediaByteSource> AVAsset::openSource(std::shared_ptr<NSError>* error,
                                                     std::shared_ptr<RemoteMediaResource>* remote,
                                                     std::shared_ptr<LiveStreamResource>* live) {
    // Local files return here without being registered, so cancelLoading does not reach their
    // reads. A live asset with a file URL falls through to the error below.
    if (url_.isFileURL() && !live_) return MediaByteSource::openFile(url_.path(), error);
    if (!isRemote()) {
        if (error) *error = AVErrorMake(AVErrorFileFormatNotRecognized, "The media file could not be opened.",
                                        (live_ ? "a live stream needs an http or https URL: "
                                               : "not a file, http or https URL: ") +
                                            url_.absoluteString());
        return nullptr;
    }
    if (live_) {
        auto stream = LiveStreamResource::create(url_);
        if (!keepFetch(liveFetches_, stream, error)) return nullptr;
        if (live) *live = stream;
        return stream->makeSource();
    }
    auto resource = RemoteMediaResource::create(url_);
    if (!keepFetch(fetches_, resource, error)) return nullptr;
    if (remote) *remote = resource;
    return resource->makeSource();
}

template <typename Resource>
bool AVAsset::keepFetch(std::vector<std::weak_ptr<Resource>>& fetches, const std::shared_ptr<Resource>& resource,
                        std::shared_ptr<NSError>* error) {
    std::lock_guard lock(stateMutex_);
    if (cancelled_) {
        if (error) *error = URLError::make(URLErrorKind::Cancelled, url_.absoluteString());
        return false;
    }
    // Each decoder opens its own source, so entries of finished fetches are dropped here to keep
    // the list from growing with every open.
    std::erase_if(fetches, [](const auto& fetch) { return fetch.expired(); });
    fetches.push_back(resource);
    return true;
}

MediaLimits AVAsset::mediaLimits() const {
    std::lock_guard lock(stateMutex_);
    return limits_;
}

void AVAsset::setMediaLimits(const MediaLimits& limits) {
    std::lock_guard lock(stateMutex_);
    limits_ = limits;
}

void AVAsset::loadIfNeeded(const std::shared_ptr<WorkerActivity>& reader) {
    // The main run loop brings a remote file's bytes: it must not wait for them.
    if (isRemote() && isMainThread()) return;
    // A second caller waits here while the first one probes, then finds the settled status below
    // and returns without reading again. stateMutex_ is released before the probe, so status
    // queries, cancelLoading and adoptFacts need not wait for slow bytes.
    std::lock_guard loading(loadMutex_);
    {
        std::lock_guard lock(stateMutex_);
        // Failed and Cancelled count as settled too: the getters do not try again, and only
        // adopted facts can still turn such an asset into a loaded one.
        if (status_ == AVKeyValueStatusLoaded || status_ == AVKeyValueStatusFailed ||
            status_ == AVKeyValueStatusCancelled)
            return;
        status_ = AVKeyValueStatusLoading;
    }
    std::shared_ptr<NSError> error;
    std::unique_ptr<MediaFile> file;
    std::shared_ptr<RemoteMediaResource> remote;
    std::shared_ptr<LiveStreamResource> live;
    if (auto source = openSource(&error, &remote, &live)) {
        MediaLimits limits = mediaLimits();
        if (remote || live) {
            // The network's own time-outs bound the wait for a remote file.
            limits.decodeBudgetSeconds = std::numeric_limits<double>::infinity();
            if (remote) remote->setReaderActivity(reader);
            if (live) live->setReaderActivity(reader);
        }
        file = MediaFile::open(std::move(source), limits, &error);
    }
    finishLoad(file ? std::make_shared<MediaFacts>(file->facts()) : nullptr, error);
}

// The first success wins: a later failure or a second set of facts leaves a loaded asset alone,
// whereas facts that arrive after a failure replace it and clear its error. Tracks, facts and
// status change under one lock, so no reader sees Loaded with tracks missing.
void AVAsset::finishLoad(std::shared_ptr<const MediaFacts> facts, std::shared_ptr<NSError> error) {
    std::lock_guard lock(stateMutex_);
    if (status_ == AVKeyValueStatusLoaded) return;  // a player item or a generator got there first
    if (!facts) {
        status_ = URLError::isKind(error, URLErrorKind::Cancelled) ? AVKeyValueStatusCancelled : AVKeyValueStatusFailed;
        error_ = error;
        return;
    }
    tracks_.clear();
    auto self = std::static_pointer_cast<AVAsset>(shared_from_this());
    for (const auto& track : facts->tracks) tracks_.push_back(AVAssetTrack::create(track, self));
    facts_ = std::move(facts);
    error_ = nullptr;
    status_ = AVKeyValueStatusLoaded;
}

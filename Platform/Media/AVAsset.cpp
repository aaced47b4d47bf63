#include "AVAsset.h"

#include "AVError.h"
#include "AVMediaFormat.h"
#include "DispatchQueue.h"
#include "MediaFile.h"

std::shared_ptr<AVAsset> AVAsset::assetWithURL(const NSURL& url) {
    auto asset = createObject<AVAsset>();
    asset->url_ = url;
    return asset;
}

CMTime AVAsset::duration() {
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
    for (auto& track : tracks())
        if (track->mediaType() == mediaType) matching.push_back(track);
    return matching;
}

bool AVAsset::isPlayable() {
    for (auto& track : tracks())
        if (track->facts().decodable) return true;
    return false;
}

void AVAsset::loadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> handler) {
    {
        std::lock_guard lock(stateMutex_);
        if (status_ == AVKeyValueStatusUnknown) status_ = AVKeyValueStatusLoading;
    }
    auto self = std::static_pointer_cast<AVAsset>(shared_from_this());
    dispatchToGlobalThenMain([self] { self->loadIfNeeded(); }, [handler = std::move(handler)] {
        if (handler) handler();
    });
}

AVKeyValueStatus AVAsset::statusOfValueForKey(const std::string&, std::shared_ptr<NSError>* error) const {
    std::lock_guard lock(stateMutex_);
    if (error) *error = status_ == AVKeyValueStatusFailed ? error_ : nullptr;
    return status_;
}

std::shared_ptr<const MediaFacts> AVAsset::mediaFacts(std::shared_ptr<NSError>* error) {
    loadIfNeeded();
    std::lock_guard lock(stateMutex_);
    if (error) *error = error_;
    return facts_;
}

std::unique_ptr<MediaByteSource> AVAsset::openSource(std::shared_ptr<NSError>* error) const {
    if (!url_.isFileURL()) {
        if (error) *error = AVErrorMake(AVErrorFileFormatNotRecognized, "The media file could not be opened.",
                                        "only local files are read: " + url_.absoluteString());
        return nullptr;
    }
    return MediaByteSource::openFile(url_.path(), error);
}

MediaLimits AVAsset::mediaLimits() const {
    std::lock_guard lock(stateMutex_);
    return limits_;
}

void AVAsset::setMediaLimits(const MediaLimits& limits) {
    std::lock_guard lock(stateMutex_);
    limits_ = limits;
}

void AVAsset::loadIfNeeded() {
    std::lock_guard loading(loadMutex_);
    {
        std::lock_guard lock(stateMutex_);
        if (status_ == AVKeyValueStatusLoaded || status_ == AVKeyValueStatusFailed) return;
        status_ = AVKeyValueStatusLoading;
    }
    std::shared_ptr<NSError> error;
    std::unique_ptr<MediaFile> file;
    if (auto source = openSource(&error)) file = MediaFile::open(std::move(source), mediaLimits(), &error);

    std::lock_guard lock(stateMutex_);
    if (!file) {
        status_ = AVKeyValueStatusFailed;
        error_ = error;
        return;
    }
    auto facts = std::make_shared<MediaFacts>(file->facts());
    for (const auto& track : facts->tracks) tracks_.push_back(AVAssetTrack::create(track));
    facts_ = std::move(facts);
    status_ = AVKeyValueStatusLoaded;
}

#include "ImageDownloader.h"

#include <algorithm>

#include "DispatchQueue.h"
#include "SingletonRegistry.h"
#include "URLError.h"
#include "URLSession.h"

std::shared_ptr<ImageDownloader> ImageDownloader::sharedDownloader() {
    return SingletonRegistry::shared<ImageDownloader>();
}

std::shared_ptr<ImageDownloader> ImageDownloader::create() {
    return createObject<ImageDownloader>();
}

ImageDownloader::~ImageDownloader() {
    for (auto& [url, transfer] : transfers_) transfer.task->cancel();
}

ImageDownloadToken ImageDownloader::downloadImageWithURL(const NSURL& url, ImageLoadProgress progress,
                                                         Completion completion, CGSize displayPixelSize) {
    const std::string& key = url.absoluteString();
    ImageDownloadToken token{key, nextId_++};
    auto found = transfers_.find(key);
    if (found != transfers_.end()) {
        found->second.waiters.push_back({token.id, std::move(progress), std::move(completion), displayPixelSize});
        return token;
    }

    // Our own cache keeps the pictures; the URL cache stays out of it.
    URLRequest request(url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, downloadTimeout);
    request.setValueForHTTPHeaderField("image/*;q=0.8", "Accept");
    std::weak_ptr<ImageDownloader> weak = std::static_pointer_cast<ImageDownloader>(shared_from_this());
    auto task = URLSession::shared()->dataTaskWithRequest(
        request, [weak, key](const std::string& data, const std::optional<URLResponse>& response,
                             const std::shared_ptr<NSError>& error) {
            if (auto self = weak.lock()) self->transferEnded(key, data, response, error);
        });
    task->setDownloadProgressHandler([weak, key](const TransferProgress& progress) {
        if (auto self = weak.lock()) self->reportProgress(key, progress.completedUnitCount, progress.totalUnitCount);
    });
    Transfer& transfer = transfers_[key];
    transfer.task = task;
    transfer.waiters.push_back({token.id, std::move(progress), std::move(completion), displayPixelSize});
    task->resume();
    return token;
}

void ImageDownloader::cancel(const ImageDownloadToken& token) {
    auto found = transfers_.find(token.url);
    if (found == transfers_.end()) return;
    auto& waiters = found->second.waiters;
    std::erase_if(waiters, [&](const Waiter& waiter) { return waiter.id == token.id; });
    if (!waiters.empty()) return;
    auto task = found->second.task;
    transfers_.erase(found);
    task->cancel();
}

void ImageDownloader::reportProgress(const std::string& url, int64_t received, int64_t expected) {
    auto found = transfers_.find(url);
    if (found == transfers_.end()) return;
    auto waiters = found->second.waiters;  // a progress block may cancel its own load
    for (const auto& waiter : waiters) {
        if (waiter.progress) waiter.progress(received, expected);
    }
}

void ImageDownloader::transferEnded(const std::string& url, const std::string& data,
                                    const std::optional<URLResponse>& response,
                                    const std::shared_ptr<NSError>& error) {
    auto found = transfers_.find(url);
    if (found == transfers_.end()) return;  // cancelled meanwhile
    std::vector<Waiter> waiters = std::move(found->second.waiters);
    transfers_.erase(found);

    if (error) {
        deliver(std::move(waiters), nullptr, {}, error);
        return;
    }
    int64_t status = response ? response->statusCode : 0;
    if (status < 200 || status >= 300) {
        deliver(std::move(waiters), nullptr, {}, URLError::makeHTTPStatus(status, url, data));
        return;
    }
    decodeAndDeliver(std::move(waiters), url, data);
}

void ImageDownloader::decodeAndDeliver(std::vector<Waiter> waiters, const std::string& url, std::string data) {
    struct Decoded {
        CGSize displayPixelSize;
        UIImagePtr image;
    };
    auto bytes = std::make_shared<std::vector<uint8_t>>(data.begin(), data.end());
    auto decoded = std::make_shared<std::vector<Decoded>>();
    for (const auto& waiter : waiters) {
        bool known = std::any_of(decoded->begin(), decoded->end(),
                                 [&](const Decoded& one) { return one.displayPixelSize == waiter.displayPixelSize; });
        if (!known) decoded->push_back({waiter.displayPixelSize, nullptr});
    }
    dispatchToGlobalThenMain(
        [bytes, decoded, url] {
            for (auto& one : *decoded) one.image = ImageCache::decodedImage(*bytes, url, one.displayPixelSize);
        },
        [bytes, decoded, url, waiters = std::move(waiters)] {
            for (const auto& waiter : waiters) {
                auto one = std::find_if(decoded->begin(), decoded->end(), [&](const Decoded& candidate) {
                    return candidate.displayPixelSize == waiter.displayPixelSize;
                });
                if (one->image) {
                    deliver({waiter}, one->image, *bytes, nullptr);
                    continue;
                }
                deliver({waiter}, nullptr, {},
                        NSError::create(ImageLoaderErrorDomain, ImageLoaderErrorNotAnImage,
                                        {{NSLocalizedDescriptionKey, "the reply is no picture: " + url}}));
            }
        });
}

void ImageDownloader::deliver(std::vector<Waiter> waiters, const UIImagePtr& image, const std::vector<uint8_t>& data,
                              const std::shared_ptr<NSError>& error) {
    for (const auto& waiter : waiters) {
        if (waiter.completion) waiter.completion(image, data, error);
    }
}

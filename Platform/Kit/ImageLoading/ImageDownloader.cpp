/*
 * Downloads pictures with one transfer per URL, however many callers ask for it. Each caller
 * becomes a waiter on the URL's entry in transfers_, and the entry stays until the transfer fails,
 * its last waiter cancels or decoding has served everyone. A successful reply goes from
 * transferEnded to decode, which works in the background, and on to decodingEnded, which hands out
 * the pictures. No lock guards transfers_, so its users must share one thread, the main one on
 * which decodingEnded runs.
 */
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
    // Callbacks still to come hold only weak references and do nothing once this object is gone.
    for (auto& [url, transfer] : transfers_) transfer.task->cancel();
}

ImageDownloadToken ImageDownloader::downloadImageWithURL(const NSURL& url, ImageLoadProgress progress,
                                                         Completion completion, CGSize displayPixelSize) {
    const std::string& key = url.absoluteString();
    ImageDownloadToken token{key, nextId_++};
    auto found = transfers_.find(key);
    if (found != transfers_.end()) {
        // Joining also works after the bytes have arrived, because the entry remains during
        // decoding; decodingEnded then sees to the late waiter.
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
    // The first waiter's number also identifies the transfer, so decodingEnded can tell it from a
    // later download of the same URL.
    transfer.id = token.id;
    transfer.task = task;
    transfer.waiters.push_back({token.id, std::move(progress), std::move(completion), displayPixelSize});
    // Started only after the entry is in place, because the callbacks look it up by URL and give
    // up when it is missing.
    task->resume();
    return token;
}

void ImageDownloader::cancel(const ImageDownloadToken& token) {
    auto found = transfers_.find(token.url);
    if (found == transfers_.end()) return;
    auto& waiters = found->second.waiters;
    std::erase_if(waiters, [&](const Waiter& waiter) { return waiter.id == token.id; });
    // Other callers still want the picture, so the transfer goes on for them.
    if (!waiters.empty()) return;
    auto task = found->second.task;
    // Erased before the task is cancelled, so a callback caused by the cancel finds no entry and
    // reports nothing. The task was copied out first because erasing destroys the entry.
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
    // A missing response counts as status 0 and takes the failure path.
    int64_t status = response ? response->statusCode : 0;
    if (!error && status >= 200 && status < 300) {
        decode(url, std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end()));
        return;
    }
    // The waiters are moved out and the entry erased before anyone is told, so a completion that
    // asks for the URL again starts a new download and does not join a finished one.
    std::vector<Waiter> waiters = std::move(found->second.waiters);
    transfers_.erase(found);
    deliver(std::move(waiters), nullptr, {}, error ? error : URLError::makeHTTPStatus(status, url, data));
}

void ImageDownloader::decode(const std::string& url, const Bytes& bytes) {
    const Transfer& transfer = transfers_.at(url);
    auto decoded = std::make_shared<std::vector<DecodedPicture>>();
    for (const auto& waiter : transfer.waiters) {
        // One decode per distinct size: waiters at 40x40, 40x40 and the file's own size lead to
        // two pictures, not three.
        bool known = std::any_of(decoded->begin(), decoded->end(), [&](const DecodedPicture& one) {
            return one.displayPixelSize == waiter.displayPixelSize;
        });
        if (!known) decoded->push_back({waiter.displayPixelSize, nullptr});
    }
    std::weak_ptr<ImageDownloader> weak = std::static_pointer_cast<ImageDownloader>(shared_from_this());
    dispatchToGlobalThenMain(
        [bytes, decoded, url] {
            // Fills in the shared list in the background; the main block reads it only after this
            // one has finished, so the list needs no lock.
            for (auto& one : *decoded) one.image = ImageCache::decodedImage(*bytes, url, one.displayPixelSize);
        },
        [weak, url, transferId = transfer.id, bytes, decoded] {
            if (auto self = weak.lock()) self->decodingEnded(url, transferId, bytes, *decoded);
        });
}

void ImageDownloader::decodingEnded(const std::string& url, uint64_t transferId, const Bytes& bytes,
                                    const std::vector<DecodedPicture>& decoded) {
    auto found = transfers_.find(url);
    // Every asker cancelled meanwhile (and maybe a new download started).
    if (found == transfers_.end() || found->second.id != transferId) return;
    // Askers that joined during the decoding at a size of their own wait for
    // another round.
    std::vector<std::pair<Waiter, const DecodedPicture*>> ready;
    std::vector<Waiter> later;
    for (auto& waiter : found->second.waiters) {
        // The pointers kept in `ready` point into `decoded`, which the calling block holds until
        // this method returns, so the list must not be changed or copied here.
        auto one = std::find_if(decoded.begin(), decoded.end(), [&](const DecodedPicture& candidate) {
            return candidate.displayPixelSize == waiter.displayPixelSize;
        });
        if (one == decoded.end()) later.push_back(std::move(waiter));
        else ready.emplace_back(std::move(waiter), &*one);
    }
    if (later.empty()) {
        transfers_.erase(found);
    } else {
        // Must precede the call, since decode takes its sizes from the entry's waiters. If 40x40
        // was decoded and an 80x80 waiter joined meanwhile, only 80x80 is decoded next, from the
        // same bytes and without another download.
        found->second.waiters = std::move(later);
        decode(url, bytes);
    }
    // Handed out last: a completion may ask for the same picture again.
    for (auto& [waiter, one] : ready) {
        // A null image means the bytes could not be decoded, so that waiter gets an error and no
        // data.
        if (one->image) {
            deliver({std::move(waiter)}, one->image, *bytes, nullptr);
            continue;
        }
        deliver({std::move(waiter)}, nullptr, {},
                NSError::create(ImageLoaderErrorDomain, ImageLoaderErrorNotAnImage,
                                {{NSLocalizedDescriptionKey, "the reply is no picture: " + url}}));
    }
}

void ImageDownloader::deliver(std::vector<Waiter> waiters, const UIImagePtr& image, const std::vector<uint8_t>& data,
                              const std::shared_ptr<NSError>& error) {
    // The list belongs to this call, so a completion that starts or cancels downloads cannot
    // disturb the loop.
    for (const auto& waiter : waiters) {
        if (waiter.completion) waiter.completion(image, data, error);
    }
}

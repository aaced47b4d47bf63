/*
 * Finds image files by name under the search folders and keeps the images it loads. imageNamed
 * asks the cache first, then a read begun by prefetch, then the disk. prefetch registers a Pending
 * and queues its read; whichever thread gets to it first, worker or caller, reads the file in
 * collect while the others wait. mutex_ guards the folders, index, cache and table of pending
 * reads, each Pending has its own mutex for its state, and neither is held while an image file is
 * loaded.
 */
#include "NamedImages.h"

#include "NSBundle.h"

#include <cmath>
#include <filesystem>

#include "DispatchQueue.h"
#include "SingletonRegistry.h"
#include "UIImage.h"

namespace {

// Writes base and extension only on a match, so the caller's defaults survive a false: "icon.v2"
// stays a whole base name. Case must match an entry, so "a.Png" has no known extension.
bool hasImageExtension(const std::string& name, std::string& base, std::string& extension) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string candidate = name.substr(dot + 1);
    for (const char* known : {"png", "jpg", "jpeg", "gif", "bmp", "PNG", "JPG", "JPEG"}) {
        if (candidate == known) {
            base = name.substr(0, dot);
            extension = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

// Four characters are the least, so something stands before the '@': "a@2x" gives 2, while "@2x"
// alone is a plain name.
std::optional<int> imageScaleSuffix(const std::string& base) {
    // "name@2x": an '@', one digit from 1 to 9, an 'x' at the end.
    if (base.size() < 4 || base.back() != 'x' || base[base.size() - 3] != '@') return std::nullopt;
    char digit = base[base.size() - 2];
    if (digit < '1' || digit > '9') return std::nullopt;
    return digit - '0';
}

std::shared_ptr<NamedImages> NamedImages::create() {
    auto store = std::make_shared<NamedImages>();
    // As the bundle looks for resources: its own folder, then the pictures
    // the build drew.
    auto bundle = NSBundle::mainBundle();
    store->folders_ = {bundle->resourcePath()};
    std::string built = bundle->builtResourcePath();
    if (!built.empty() && built != store->folders_.front()) store->folders_.push_back(std::move(built));
    return store;
}

std::shared_ptr<NamedImages> NamedImages::shared() {
    return SingletonRegistry::shared<NamedImages>();
}

void NamedImages::setFolders(std::vector<std::string> folders) {
    std::lock_guard lock(mutex_);
    folders_ = std::move(folders);
    // Answers found under the old folders no longer hold; the index is rebuilt at the next lookup.
    index_.reset();
    cache_.clear();
    pending_.clear();
}

std::vector<std::string> NamedImages::folders() const {
    std::lock_guard lock(mutex_);
    return folders_;
}

void NamedImages::buildIndexLocked() {
    index_.emplace();
    for (const auto& folder : folders_) {
        // With an error code, a folder that is missing or unreadable ends its own walk instead of
        // throwing, and the next folder is still indexed.
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(folder, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            index_->emplace(it->path().filename().string(), it->path().string());  // the first one wins
        }
    }
}

// The caller holds mutex_. For "icon" on a screen of scale 2 the order is icon@2x, icon@3x, icon,
// each tried as png and then jpg; "icon.png" tries only png, and "icon@3x" only that scale.
std::optional<NamedImages::Found> NamedImages::findLocked(const std::string& name, double screenScale) {
    if (!index_) buildIndexLocked();
    std::string base = name, extension;
    std::vector<std::string> extensions;
    if (hasImageExtension(name, base, extension)) extensions = {extension};
    else extensions = {"png", "jpg"};

    std::vector<std::pair<std::string, double>> candidates;  // base name with suffix, scale
    if (auto explicitScale = imageScaleSuffix(base)) {
        candidates.emplace_back(base, *explicitScale);
    } else {
        // Rounded to a whole scale of at least 1: 2.6 looks for @3x first.
        int preferred = std::max(1, static_cast<int>(std::lround(screenScale)));
        if (preferred > 1) candidates.emplace_back(base + "@" + std::to_string(preferred) + "x", preferred);
        for (int scale = 3; scale >= 2; --scale) {
            if (scale != preferred) candidates.emplace_back(base + "@" + std::to_string(scale) + "x", scale);
        }
        candidates.emplace_back(base, 1);
    }
    for (const auto& [candidate, scale] : candidates) {
        for (const auto& ext : extensions) {
            auto it = index_->find(candidate + "." + ext);
            if (it != index_->end()) return Found{it->second, scale};
        }
    }
    return std::nullopt;
}

std::shared_ptr<UIImage> NamedImages::read(const std::string& name, double screenScale, Decode decode) {
    std::optional<Found> found;
    {
        // Held for the lookup alone, so a slow file does not hold up other names.
        std::lock_guard lock(mutex_);
        found = findLocked(name, screenScale);
    }
    if (!found) return nullptr;
    auto image = UIImage::namedFromFile(found->path, found->scale);
    if (!image) return nullptr;
    image->name_ = name;
    if (decode == Decode::Now) image->cgImage()->surface();
    return image;
}

// The state only moves from Queued to Reading to Done, and the thread that finds Queued does the
// read.
std::shared_ptr<UIImage> NamedImages::collect(Pending& pending, const std::string& name, double screenScale,
                                              Decode decode) {
    std::unique_lock lock(pending.mutex);
    if (pending.state == Pending::State::Queued) {
        // The queue has not reached it (or runs on this thread): read it here.
        pending.state = Pending::State::Reading;
        lock.unlock();
        auto image = read(name, screenScale, decode);
        lock.lock();
        pending.image = image;
        pending.state = Pending::State::Done;
        pending.done.notify_all();
        // Weak, so a queued callback does not keep the store alive; if the store is gone by then,
        // the callback is not called.
        std::weak_ptr<NamedImages> weakSelf = shared_from_this();
        for (auto& ready : pending.waiting) {
            DispatchQueue::main()->async([weakSelf, name, screenScale, ready = std::move(ready)] {
                auto self = weakSelf.lock();
                if (self) ready(self->imageNamed(name, screenScale));  // kept under its name, as imageNamed keeps it
            });
        }
        pending.waiting.clear();
    }
    // Passes straight through when the state is already Done, as it is for the thread that has
    // just read.
    pending.done.wait(lock, [&] { return pending.state == Pending::State::Done; });
    return pending.image;
}

void NamedImages::prefetch(const std::string& name, double screenScale) {
    if (name.empty()) return;
    auto pending = std::make_shared<Pending>();
    {
        std::lock_guard lock(mutex_);
        // Checked and registered under one lock, so two prefetches of a name queue one read.
        if (cache_.count(name) || pending_.count(name)) return;
        pending_[name] = pending;
    }
    std::weak_ptr<NamedImages> weakSelf = shared_from_this();
    DispatchQueue::global()->async([weakSelf, pending, name, screenScale] {
        auto self = weakSelf.lock();
        if (self) self->collect(*pending, name, screenScale, Decode::Now);  // off the main thread
    });
}

void NamedImages::whenRead(const std::string& name, double screenScale, Ready ready) {
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard lock(mutex_);
        auto started = pending_.find(name);
        if (started != pending_.end()) pending = started->second;
    }
    if (pending) {
        std::unique_lock lock(pending->mutex);
        // collect hands out the waiting callbacks under this same mutex as it sets Done, so one
        // added here cannot be missed.
        if (pending->state != Pending::State::Done) {
            pending->waiting.push_back(std::move(ready));
            return;
        }
    }
    // The lock on the Pending has ended with its block; imageNamed may lock that mutex again
    // through collect, which would deadlock if it were still held.
    ready(imageNamed(name, screenScale));
}

std::shared_ptr<UIImage> NamedImages::imageNamed(const std::string& name, double screenScale) {
    if (name.empty()) return nullptr;
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard lock(mutex_);
        auto cached = cache_.find(name);
        if (cached != cache_.end()) return cached->second;
        auto started = pending_.find(name);
        if (started != pending_.end()) pending = started->second;
    }
    auto image = pending ? collect(*pending, name, screenScale, Decode::WhenDrawn)
                         : read(name, screenScale, Decode::WhenDrawn);
    std::lock_guard lock(mutex_);
    // Dropped after a failed read too, and a null is not cached, so the next request for the name
    // searches again.
    pending_.erase(name);
    if (!image) return nullptr;
    // Another thread may have stored this name meanwhile; emplace keeps the first image, and every
    // caller gets that one.
    cache_.emplace(name, image);
    return cache_[name];
}

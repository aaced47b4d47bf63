#include "NamedImages.h"

#include "NSBundle.h"

#include <cmath>
#include <filesystem>

#include "SingletonRegistry.h"
#include "UIImage.h"

namespace {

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

std::optional<int> imageScaleSuffix(const std::string& base) {
    // "name@2x": an '@', one digit from 1 to 9, an 'x' at the end.
    if (base.size() < 4 || base.back() != 'x' || base[base.size() - 3] != '@') return std::nullopt;
    char digit = base[base.size() - 2];
    if (digit < '1' || digit > '9') return std::nullopt;
    return digit - '0';
}

std::shared_ptr<NamedImages> NamedImages::create() {
    auto store = std::make_shared<NamedImages>();
    store->folders_ = {NSBundle::mainBundle()->resourcePath()};
    return store;
}

std::shared_ptr<NamedImages> NamedImages::shared() {
    return SingletonRegistry::shared<NamedImages>();
}

void NamedImages::setFolders(std::vector<std::string> folders) {
    std::lock_guard lock(mutex_);
    folders_ = std::move(folders);
    index_.reset();
    cache_.clear();
}

std::vector<std::string> NamedImages::folders() const {
    std::lock_guard lock(mutex_);
    return folders_;
}

void NamedImages::buildIndexLocked() {
    index_.emplace();
    for (const auto& folder : folders_) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(folder, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            index_->emplace(it->path().filename().string(), it->path().string());  // the first one wins
        }
    }
}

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

std::shared_ptr<UIImage> NamedImages::imageNamed(const std::string& name, double screenScale) {
    if (name.empty()) return nullptr;
    std::optional<Found> found;
    {
        std::lock_guard lock(mutex_);
        auto cached = cache_.find(name);
        if (cached != cache_.end()) return cached->second;
        found = findLocked(name, screenScale);
    }
    if (!found) return nullptr;
    auto image = UIImage::imageWithContentsOfFile(found->path);
    if (!image) return nullptr;
    image->scale_ = found->scale;
    image->name_ = name;
    std::lock_guard lock(mutex_);
    cache_.emplace(name, image);
    return cache_[name];
}

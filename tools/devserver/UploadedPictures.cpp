/*
 * Keeps JPEG and PNG pictures in a map behind a mutex and hands them out as shared pointers, so a
 * reader can use the bytes after the lock is released.
 */
#include "UploadedPictures.h"

namespace {

// compare() stops at the end of `bytes`, so input shorter than the magic is simply unequal.
bool startsWith(const std::string& bytes, const std::string& magic) { return bytes.compare(0, magic.size(), magic) == 0; }

}  // namespace

std::optional<std::string> UploadedPictures::keep(const std::string& prefix, std::string bytes) {
    const bool jpeg = startsWith(bytes, "\xFF\xD8\xFF");
    const bool png = startsWith(bytes, "\x89PNG\r\n\x1A\n");
    if ((!jpeg && !png) || bytes.size() > kLargestPicture) return std::nullopt;
    std::lock_guard lock(mutex_);
    // The counter rises under the lock, so two uploads with one prefix get different names.
    std::string name = prefix + "-" + std::to_string(++counter_) + (jpeg ? ".jpg" : ".png");
    pictures_[name] = std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end());
    return name;
}

std::optional<std::pair<UploadedPictures::Bytes, std::string>> UploadedPictures::find(const std::string& fileName) const {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(fileName);
    if (found == pictures_.end()) return std::nullopt;
    // keep() chose the extension from the leading bytes, so the name is enough to tell the type.
    const bool png = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".png") == 0;
    return std::make_pair(found->second, std::string(png ? "image/png" : "image/jpeg"));
}

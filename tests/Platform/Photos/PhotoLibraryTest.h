#pragma once
// The fixture of the photo library's tests: the library in the test's
// sandbox (PhotoLibrary/, empty at first) installed as the image picker's
// source, files put into its folder by hand, sample clips, and the
// library's asynchronous calls run to their answer on the virtual clock.
#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ALAssetsLibrary.h"
#include "ImageCodec.h"
#include "PhotoLibraryPickerSource.h"
#include "PhotoLibraryStore.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "TestPictures.h"
#include "UIKitTest.h"

class PhotoLibraryTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        PhotoLibraryPickerSource::install();
    }

    std::string libraryFolder() const { return sandboxHome() + "/PhotoLibrary"; }
    std::string libraryPath(const std::string& name) const { return libraryFolder() + "/" + name; }

    // A short landscape clip, made once per build folder.
    static SampleMediaOptions shortClip(double seconds = 1) {
        SampleMediaOptions options;
        options.width = 160;
        options.height = 90;
        options.durationSeconds = seconds;
        options.framesPerSecond = 10;
        options.audio = false;
        return options;
    }
    std::string clipPath(const SampleMediaOptions& options = shortClip()) {
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // A picture of `width` x `height` (centre square green, ends red).
    static CGImagePtr picture(int width, int height) {
        return TestPictures::centreSquarePicture(width, height, TestCamera::kCentre, TestCamera::kEnds);
    }

    // Writes bytes into the library folder by hand, dated `fileTime`
    // (seconds since 1970) when given.
    std::string placeFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                          std::optional<double> fileTime = std::nullopt) {
        std::filesystem::create_directories(libraryFolder());
        std::string path = libraryPath(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (fileTime) {
            utimbuf times{static_cast<time_t>(*fileTime), static_cast<time_t>(*fileTime)};
            utime(path.c_str(), &times);
        }
        return path;
    }
    std::string placePNG(const std::string& name, int width, int height, std::optional<double> fileTime = std::nullopt) {
        return placeFile(name, ImageCodec::encodePNG(*picture(width, height)), fileTime);
    }
    static std::vector<std::uint8_t> fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The groups an enumeration gives, in order, the final call's null
    // included; or the error it failed with.
    struct Enumeration {
        std::vector<ALAssetsGroupPtr> groups;
        std::shared_ptr<NSError> error;
        // Every call came on the main queue, after the library's own work.
        bool answeredOffTheLibraryQueue = true;
    };
    Enumeration enumerate(std::uint64_t types) {
        Enumeration result;
        auto library = ALAssetsLibrary::create();
        library->enumerateGroupsWithTypes(
            types,
            [&](const ALAssetsGroupPtr& group, bool*) {
                result.groups.push_back(group);
                result.answeredOffTheLibraryQueue = result.answeredOffTheLibraryQueue && isMainThread() &&
                                                    !PhotoLibraryStore::shared()->queue()->isCurrent();
            },
            [&](const std::shared_ptr<NSError>& error) { result.error = error; });
        runUntilIdle();
        return result;
    }

    // The assets of a group in its order, without the final null.
    static std::vector<ALAssetPtr> assetsOf(const ALAssetsGroupPtr& group, const ALAssetsFilterPtr& filter = nullptr) {
        std::vector<ALAssetPtr> assets;
        group->setAssetsFilter(filter);
        group->enumerateAssetsUsingBlock([&](const ALAssetPtr& asset, std::size_t, bool*) {
            if (asset) assets.push_back(asset);
        });
        return assets;
    }
    std::vector<ALAssetPtr> cameraRoll(const ALAssetsFilterPtr& filter = nullptr) {
        auto found = enumerate(ALAssetsGroupSavedPhotos);
        if (found.groups.empty() || !found.groups.front()) return {};
        return assetsOf(found.groups.front(), filter);
    }

    // Writes a video into the saved photos and answers its URL.
    std::optional<NSURL> writeVideo(const std::string& path, std::shared_ptr<NSError>* error = nullptr) {
        std::optional<NSURL> written;
        ALAssetsLibrary::create()->writeVideoAtPathToSavedPhotosAlbum(
            NSURL::fileURLWithPath(path), [&](const std::optional<NSURL>& url, const std::shared_ptr<NSError>& failure) {
                written = url;
                if (error) *error = failure;
            });
        runUntilIdle();
        return written;
    }

    ALAssetPtr assetForURL(const NSURL& url) {
        ALAssetPtr found;
        ALAssetsLibrary::create()->assetForURL(
            url, [&](const ALAssetPtr& asset) { found = asset; }, nullptr);
        runUntilIdle();
        return found;
    }

    static std::string fileOf(const ALAssetPtr& asset) { return asset->record().file; }
};

#pragma once
// Named images for the refresh views' tests: PNG files of one colour
// written into a folder that becomes the named-image search folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "UIImage.h"

class RefreshTestImages {
public:
    explicit RefreshTestImages(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        UIImage::setNamedImageFolders({folder_});
    }

    void write(const std::string& name, CGSize size = {20, 20}) const {
        auto bytes = UIImagePNGRepresentation(UIImage::imageFilledWithColor(UIColor::redColor(), size));
        std::ofstream(folder_ + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // "<prefix>00" up to "<prefix>NN" for `count` numbers.
    void writeNumbered(const std::string& prefix, int count, CGSize size = {20, 20}) const {
        for (int number = 0; number < count; ++number) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), number);
            write(name, size);
        }
    }

private:
    std::string folder_;
};

#pragma once
// The photo library's pictures for the image picker (which lives on the
// floor below and cannot reach the library itself): every picture of the
// library with its file and URL, or none while access is refused.
#include <memory>
#include <optional>
#include <vector>

#include "ImagePickerPhotoSource.h"

class PhotoLibraryPickerSource : public ImagePickerPhotoSource {
public:
    std::optional<std::vector<Picture>> pictures() override;

    // Installs the library as the picker's source; for start-up and tests.
    static void install();
};

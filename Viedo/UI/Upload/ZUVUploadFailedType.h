#pragma once
// The cloud stage at which a draft's upload stopped; a retry of the draft
// goes on from there.
#include <cstdint>

enum ZUVUploadFailedType : uint64_t {
    ZUVUploadFailedTypeNone = 0,
    ZUVUploadFailedTypePrepare = 1,   // the prepare request
    ZUVUploadFailedTypeImage = 2,     // the cover's put
    ZUVUploadFailedTypeVideo = 3,     // the video's put
    ZUVUploadFailedTypeCallback = 4,  // the finish report
};

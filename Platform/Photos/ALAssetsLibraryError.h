#pragma once
// Errors of the photo library. The description of a refused access reads
// "Global denied access", which callers look for to tell it from other
// failures; a failed write tells why in NSLocalizedFailureReasonKey.
#include <cstdint>
#include <memory>
#include <string>

#include "AVError.h"
#include "NSError.h"

inline constexpr const char* ALAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";

enum ALAssetsLibraryErrorCode : int64_t {
    ALAssetsLibraryUnknownError = -1,
    ALAssetsLibraryWriteFailedError = -3300,  // the file could not be written
    ALAssetsLibraryWriteInvalidDataError = -3302,  // nothing to write (no picture, no file)
    ALAssetsLibraryWriteIncompatibleDataError = -3303,  // not a video the library takes
    ALAssetsLibraryWriteDiskSpaceError = -3305,  // the disk is full
    ALAssetsLibraryDataUnavailableError = -3310,  // the asset's bytes are not there (any more)
    ALAssetsLibraryAccessGloballyDeniedError = -3312,  // access restricted or denied
};

std::shared_ptr<NSError> ALAssetsLibraryErrorMake(ALAssetsLibraryErrorCode code, const std::string& reason = "");
// The error of a failed write, from the system's error number.
std::shared_ptr<NSError> ALAssetsLibraryWriteErrorFromErrno(int number);

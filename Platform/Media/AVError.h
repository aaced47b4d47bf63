#pragma once
// Errors of assets, still images, compositions and exports. Each carries
// a description the app can show and, where the decoding libraries gave
// one, their own reason under NSLocalizedFailureReasonKey for the log.
#include <cstdint>
#include <memory>
#include <string>

#include "NSError.h"

inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";
inline constexpr const char* NSLocalizedFailureReasonKey = "NSLocalizedFailureReason";

enum AVError : int64_t {
    AVErrorUnknown = -11800,
    AVErrorExportFailed = -11820,  // writing or encoding an export went wrong
    AVErrorDecodeFailed = -11821,  // the pictures or sound cannot be decoded
    AVErrorInvalidSourceMedia = -11822,  // a source of a composition cannot be used
    AVErrorFileAlreadyExists = -11823,  // an export's output file is there already
    AVErrorFileFormatNotRecognized = -11828,  // not a media file we read
    AVErrorFileFailedToParse = -11829,  // a media file that is damaged or beyond our limits
    AVErrorNoImageAtTime = -11832,  // no picture at the requested time
    AVErrorDecoderNotFound = -11833,
    AVErrorOperationNotSupportedForAsset = -11838,  // e.g. a passthrough export that needs encoding
    AVErrorStreamEnded = -11862,  // a live stream's body stopped: nothing more will come
};

std::shared_ptr<NSError> AVErrorMake(AVError code, const std::string& description, const std::string& reason = "");

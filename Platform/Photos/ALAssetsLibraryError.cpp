/*
 * Builds the library's NSError objects from a code and an optional reason. The code picks the
 * fixed description; the reason travels separately, so callers can match on the description
 * whatever the cause was.
 */
#include "ALAssetsLibraryError.h"

#include <cerrno>
#include <cstring>


namespace {

const char* descriptionOf(ALAssetsLibraryErrorCode code) {
    switch (code) {
        case ALAssetsLibraryWriteFailedError:
            return "Write failed";
        case ALAssetsLibraryWriteInvalidDataError:
            return "Invalid data";
        case ALAssetsLibraryWriteIncompatibleDataError:
            return "Incompatible data";
        case ALAssetsLibraryWriteDiskSpaceError:
            return "Not enough space";
        case ALAssetsLibraryDataUnavailableError:
            return "Data unavailable";
        case ALAssetsLibraryAccessGloballyDeniedError:
            return "Global denied access";
        case ALAssetsLibraryUnknownError:
            break;
    }
    return "Unknown error";
}

}  // namespace

std::shared_ptr<NSError> ALAssetsLibraryErrorMake(ALAssetsLibraryErrorCode code, const std::string& reason) {
    ValueMap userInfo{{NSLocalizedDescriptionKey, Value(descriptionOf(code))}};
    // Without a reason the key is left out, so its presence means there is text to show.
    if (!reason.empty()) userInfo[NSLocalizedFailureReasonKey] = Value(reason);
    return NSError::create(ALAssetsLibraryErrorDomain, code, std::move(userInfo));
}

std::shared_ptr<NSError> ALAssetsLibraryWriteErrorFromErrno(int number) {
    // A file over the size limit or a used-up quota counts as a full disk too. ENOSPC gives -3305,
    // while EACCES gives -3300; both carry the system's text as the reason.
    bool full = number == ENOSPC || number == EFBIG || number == EDQUOT;
    return ALAssetsLibraryErrorMake(full ? ALAssetsLibraryWriteDiskSpaceError : ALAssetsLibraryWriteFailedError,
                                    std::strerror(number));
}

/*
 * Builds errors in the AVFoundation domain; the failure reason key is present only when a reason
 * was given.
 */
#include "AVError.h"

std::shared_ptr<NSError> AVErrorMake(AVError code, const std::string& description, const std::string& reason) {
    ValueMap userInfo{{NSLocalizedDescriptionKey, Value(description)}};
    if (!reason.empty()) userInfo[NSLocalizedFailureReasonKey] = Value(reason);
    return NSError::create(AVFoundationErrorDomain, code, std::move(userInfo));
}

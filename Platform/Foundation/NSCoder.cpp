/*
 * Gives every coder call a default that refuses, so a subclass overrides just the direction it
 * supports. Each encode call here drops its value and records an error; each decode call does the
 * same through refuseDecoding and returns nothing. No call throws, so misuse shows up in failed()
 * and error().
 */
#include "NSCoder.h"

namespace {
const char* const kNotAnArchiver = "this coder does not encode";
const char* const kNotAnUnarchiver = "this coder does not decode";
}  // namespace

void NSCoder::failWithError(const std::string& message) {
    // The first message wins, so later failures can't hide the one that started them. failed() is
    // nothing more than a non-empty error_, so an empty message is replaced; stored as it is, it
    // would leave the coder looking successful.
    if (error_.empty()) error_ = message.empty() ? "failed" : message;
}

// Returns nullopt_t because that converts to an empty optional of whatever type the calling decode
// method declares.
std::nullopt_t NSCoder::refuseDecoding() {
    failWithError(kNotAnUnarchiver);
    return std::nullopt;
}

void NSCoder::encodeInt64(int64_t, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeDouble(double, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeBool(bool, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeString(const std::string&, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeBytes(const std::vector<uint8_t>&, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeDate(double, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeJson(const Json&, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeObject(const NSObjectPtr&, const std::string&) { failWithError(kNotAnArchiver); }
void NSCoder::encodeValue(const Value&, const std::string&) { failWithError(kNotAnArchiver); }

// Unlike the decode calls, this records no error.
bool NSCoder::containsValueForKey(const std::string&) const { return false; }

std::optional<int64_t> NSCoder::decodeInt64(const std::string&) { return refuseDecoding(); }
std::optional<double> NSCoder::decodeDouble(const std::string&) { return refuseDecoding(); }
std::optional<bool> NSCoder::decodeBool(const std::string&) { return refuseDecoding(); }
std::optional<std::string> NSCoder::decodeString(const std::string&) { return refuseDecoding(); }
std::optional<std::vector<uint8_t>> NSCoder::decodeBytes(const std::string&) { return refuseDecoding(); }
std::optional<double> NSCoder::decodeDate(const std::string&) { return refuseDecoding(); }
std::optional<Json> NSCoder::decodeJson(const std::string&) { return refuseDecoding(); }
// A shared pointer can't be made from nullopt, hence the separate return.
NSObjectPtr NSCoder::decodeObject(const std::string&) {
    refuseDecoding();
    return nullptr;
}
Value NSCoder::decodeValue(const std::string&) {
    refuseDecoding();
    return {};
}

// The marketing names of the hardware identifiers the launch flow and the
// ad bid report.
#include <map>

#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"

namespace {

// Built on the first call and kept for the life of the process. Handing out a reference means
// separate calls reach the same map, which the lookup below depends on.
const std::map<std::string, std::string>& deviceModelNames() {
    // Keys are matched exactly, with case and comma. Several identifiers may share one name, as
    // "iPhone3,1" to "iPhone3,3" all give "iPhone 4", so a name cannot be turned back into its
    // identifier.
    static const std::map<std::string, std::string> names = {
        {"iPhone1,1", "iPhone 2G"},       {"iPhone1,2", "iPhone 3G"},       {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},        {"iPhone3,2", "iPhone 4"},        {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},       {"iPhone5,1", "iPhone 5"},        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"},       {"iPhone5,4", "iPhone 5c"},       {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},       {"iPhone7,1", "iPhone 6 Plus"},   {"iPhone7,2", "iPhone 6"},
        {"iPhone8,1", "iPhone 6s"},       {"iPhone8,2", "iPhone 6s Plus"},  {"iPhone8,3", "iPhone SE"},
        {"iPhone8,4", "iPhone SE"},       {"iPhone9,1", "iPhone 7"},        {"iPhone9,2", "iPhone 7 Plus"},
        {"iPod1,1", "iPod Touch 1G"},     {"iPod2,1", "iPod Touch 2G"},     {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},     {"iPod5,1", "iPod Touch 5G"},     {"iPod7,1", "iPod Touch 6G"},
        {"iPad1,1", "iPad"},              {"iPad2,1", "iPad 2"},            {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2"},            {"iPad2,4", "iPad 2"},            {"iPad2,5", "iPad mini 1G"},
        {"iPad2,6", "iPad mini 1G"},      {"iPad2,7", "iPad mini 1G"},      {"iPad3,1", "iPad 3"},
        {"iPad3,2", "iPad 3"},            {"iPad3,3", "iPad 3"},            {"iPad3,4", "iPad 4"},
        {"iPad3,5", "iPad 4"},            {"iPad3,6", "iPad 4"},            {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air"},          {"iPad4,3", "iPad Air"},          {"iPad4,4", "iPad mini 2"},
        {"iPad4,5", "iPad mini 2"},       {"iPad4,6", "iPad mini 2"},       {"iPad4,7", "iPad mini 3"},
        {"iPad4,8", "iPad mini 3"},       {"iPad4,9", "iPad mini 3"},       {"iPad5,1", "iPad mini 4"},
        {"iPad5,2", "iPad mini 4"},       {"iPad5,3", "iPad Air 2"},        {"iPad5,4", "iPad Air 2"},
        {"i386", "iPhone Simulator"},     {"x86_64", "iPhone Simulator"},
    };
    return names;
}

}  // namespace

// Takes the identifier of the running device; the lookup is kept apart so that it works for an
// identifier from elsewhere too.
std::string ZUVStatisticData::deviceModel() {
    return deviceModelForIdentifier(DeviceFacts::shared()->machineIdentifier());
}

std::string ZUVStatisticData::deviceModelForIdentifier(const std::string& identifier) {
    // Tested before the lookup, because the fallback for a missing key would hand the empty text
    // back.
    if (identifier.empty()) return "Unknown Device";
    auto found = deviceModelNames().find(identifier);
    // "iPhone7,2" gives "iPhone 6", while "iPhone10,1" has no row and comes back unchanged.
    // Comparing with end() is valid just because both calls return the same map, not a copy.
    return found == deviceModelNames().end() ? identifier : found->second;
}

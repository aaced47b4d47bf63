#pragma once
// Random (version 4) UUIDs, written in upper case as the phone writes
// identifiers ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
#include <string>

namespace NSUUID {

std::string UUIDString();

}  // namespace NSUUID

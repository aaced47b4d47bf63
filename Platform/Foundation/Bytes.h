#pragma once
// Raw bytes: file contents, user-default and keychain data values.
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

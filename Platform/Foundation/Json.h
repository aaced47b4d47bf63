#pragma once
// JSON values from the server and for the wire. Server data is read through
// lenient readers (see the data centre), never by throwing accessors.
#include <nlohmann/json.hpp>

using Json = nlohmann::json;

#pragma once
// How many records this thread has filled from JSON so far (every
// JsonRecord::fillFromJson of an object): the work the mapping of a reply
// did, as tests measure it. Kept out of JsonRecord.h, which every record
// includes.
#include <cstdint>

namespace JsonRecordCount {

std::uint64_t filledOnThisThread();

}  // namespace JsonRecordCount

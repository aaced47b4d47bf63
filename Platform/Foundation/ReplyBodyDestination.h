#pragma once
// Where the body of a reply goes while a transfer runs: gathered in memory
// (data tasks), written to a file (downloads) or passed on piece by piece
// (streaming requests).
#include <cstddef>

enum class ReplyBodyDestination { Memory, File, Forward };

// A body gathered in memory (an API reply, a picture) stops the transfer
// with a DataLengthExceedsMaximum error beyond this size; files and
// forwarded pieces have no such bound.
inline constexpr std::size_t kMaximumMemoryReplyBody = 16 * 1024 * 1024;

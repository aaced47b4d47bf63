#pragma once
// Where the body of a reply goes while a transfer runs: gathered in memory
// (data tasks), written to a file (downloads) or passed on piece by piece
// (streaming requests).
enum class ReplyBodyDestination { Memory, File, Forward };

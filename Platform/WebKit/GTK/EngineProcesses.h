#pragma once
// The web engine's helper processes this process started (its network and
// web content processes): the children whose command name begins with
// "WebKit", read from /proc. One that has ended but is not reaped yet does
// not count.
#include <sys/types.h>

#include <vector>

namespace EngineProcesses {

std::vector<pid_t> running();

}  // namespace EngineProcesses

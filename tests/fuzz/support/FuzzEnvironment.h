#pragma once
// The surroundings of a fuzz target that reaches the app's singletons or
// the file system. Set up once per process: a fresh sandbox in the system's
// temporary folder (removed at exit), virtual clocks at a fixed date, a
// device in Beijing with Chinese settings, the main run loop bound to this
// thread with global-queue jobs run on it, every log level on (into an
// output that drops the text, so each message is still formatted and
// masked), and every request answered "cannot connect" without a socket.
#include <string>

namespace FuzzEnvironment {

void setUp();
// Runs what an input left scheduled, then drops every singleton, so the
// next input starts from the same state.
void finishInput();
// An empty folder inside the sandbox for one input's files; empty when it
// cannot be made (a full disk), which says nothing about the input.
std::string emptyScratchFolder();

}  // namespace FuzzEnvironment

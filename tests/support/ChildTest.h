#pragma once
// One test of this program run again in a process of its own: a fresh
// start (no threads, singletons or open files of the calling test) that a
// test can end with SIGKILL at a chosen point, to see what the next start
// in the same installation makes of it.
#include <string>
#include <vector>

namespace ChildTest {

// Runs the test named `testName` (Suite.Name; a DISABLED_ one runs too)
// with `variables` ("NAME=value") added to the environment. Answers how
// it ended (waitpid's status), or -1 when it could not be started. A child
// still running after `seconds` of real time is killed and the calling
// test fails.
int run(const std::string& testName, const std::vector<std::string>& variables, double seconds = 60);

}  // namespace ChildTest

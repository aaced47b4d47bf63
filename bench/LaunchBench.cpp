// The app's launch, from starting the process to the main screen laid out,
// against the local server in this process, beside what no launch can go
// below: starting a minimal process and the launch login's round trip to
// the server.
//
//   goal: launch <= 1.5 x (minimal process + login round trip)
//
// Each launch is a new process with a sandbox that has seen one launch
// before (bench/LaunchHarness.h); it reports the moment the main screen is
// laid out and leaves.
//
//   bench_LaunchBench [launches]
#include <httplib.h>

#include "LaunchHarness.h"

int main(int argc, char** argv) {
    int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    LaunchHarness::Sandbox sandbox;
    if (!sandbox.start("main", "quavel-launch")) return 1;
    httplib::Client client("127.0.0.1", sandbox.server().port());
    auto rounds = LaunchHarness::runRounds(sandbox, launches, [&] {
        return static_cast<bool>(client.Post("/qvapi/LoginByToken", "{\"token\":\"\"}", "application/json"));
    });
    if (rounds.failed()) {
        std::fprintf(stderr, "a launch did not reach the main screen, or the login failed\n");
        return 1;
    }
    std::printf("first launch of a sandbox                %8.1f ms (scans the fonts, opens a new account)\n",
                sandbox.firstLaunch().wallMs);
    rounds.print("LaunchBench", "launch to main screen laid out", "login round trip", 1.5);
    return 0;
}

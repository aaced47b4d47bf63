#pragma once
// What the launch benchmarks share: the local server in the benchmark's own
// process with a sandbox pointed at it, the app's launch in a child process
// (bench/launch/LaunchChild.cpp, linked as the app is) that reports through
// a pipe the moment the screen the benchmark waits for is laid out, and the
// figures of each child: wall time from the fork to its report, CPU time of
// every one of its threads until it left. The floor a launch is judged
// against is a minimal process (bench/minimal: it reports and leaves,
// loading nothing but the C library) and the baseline's own work; the
// launch program started and left at once (every library of the app
// loaded, nothing run) is shown beside it, and so is the text stack's
// floor (bench/minimal/TextFloorProcess.c: a process that draws one line
// with the app's fonts as its text engine does), with the launch's ratio
// against it: what the platform allows a program that shows text.
//
// The sandbox is prepared by one launch before any is measured, as a
// person's later starts find it: the font scan cached, the token stored,
// the version's first start recorded and the interest question, which a
// later start would otherwise ask once, answered.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "AppSettingsFile.h"
#include "DevServer.h"
#include "Json.h"
#include "Median.h"
#include "PropertyList.h"

namespace LaunchHarness {

using SteadyClock = std::chrono::steady_clock;

inline double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// CPU time of the calling thread alone, in milliseconds: the benchmark's
// own process also runs the server's threads, which neither side counts.
inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct ChildRun {
    double wallMs = -1;  // fork to report; negative: it did not report
    double cpuMs = 0;  // every thread of the child, until it left
    bool reported() const { return wallMs >= 0; }
};

// Starts `program` with `arguments` and then the pipe's descriptor, in
// `home`.
inline ChildRun timeChild(const char* program, const std::vector<std::string>& arguments, const std::string& home,
                          const std::string& settings) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    // The command line is made before the fork: the child only sets its
    // surroundings and starts the program.
    std::vector<std::string> texts = arguments;
    texts.push_back(std::to_string(pipeFds[1]));
    std::vector<char*> argv{const_cast<char*>(program)};
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    auto start = SteadyClock::now();
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        setenv("QUAVEL_HOME", home.c_str(), 1);
        setenv("QUAVEL_SETTINGS", settings.c_str(), 1);
        execv(program, argv.data());
        std::_Exit(127);
    }
    close(pipeFds[1]);
    char done = 0;
    ssize_t got = read(pipeFds[0], &done, 1);
    ChildRun run;
    if (got == 1) run.wallMs = millisecondsSince(start);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return run;
}

// The local server, the settings pointing at it and the sandbox the
// launches share, in a temporary folder removed at the end. Launches wait
// for `screen`: "main" (the main screen) or "recommend" (the home tab's
// recommend page with its first load).
class Sandbox {
public:
    // False, with a message, when the settings, the API table or the server
    // cannot be had or the preparing launch did not reach its end.
    bool start(const std::string& screen, const std::string& folderPrefix) {
        screen_ = screen;
        Json settings = readJson(BuildPaths::sourceDir() + "/config/development.json");
        auto table = PropertyList::readFile(BuildPaths::sourceDir() + "/Resources/RequestConfig.plist");
        if (!settings.is_object() || !table) {
            std::fprintf(stderr, "the development settings or the API table cannot be read\n");
            return false;
        }
        DevServer::Options options;
        options.requestConfig = *table;
        options.signSalt = settings.value("requestSignSalt", "");
        options.fixturesFolder = BuildPaths::sourceDir() + "/tools/devserver/fixtures";
        options.mediaFolder = BuildPaths::binaryDir() + "/devserver-media";
        server_ = std::make_unique<DevServer>(options);
        if (!server_->start()) {
            std::fprintf(stderr, "the local server did not start\n");
            return false;
        }
        std::string folderTemplate = "/tmp/" + folderPrefix + "-XXXXXX";
        if (!mkdtemp(folderTemplate.data())) return false;
        folder_ = folderTemplate;
        settingsPath_ = (folder_ / "settings.json").string();
        pointed_ = AppSettingsFile::pointedAt(settings, server_->webSiteBase());
        AppSettingsFile::write(settingsPath_, pointed_);
        home_ = (folder_ / "home").string();
        std::filesystem::create_directories(home_);
        firstLaunch_ = timeChild(QUAVEL_LAUNCH_CHILD, {"--prepare", screen_}, home_, settingsPath_);
        if (!firstLaunch_.reported()) {
            std::fprintf(stderr, "the sandbox's first launch did not reach its end\n");
            return false;
        }
        if (!textFloorProcess().reported()) {  // its font scan cached, as the app's is
            std::fprintf(stderr, "the text stack's floor process did not draw its line\n");
            return false;
        }
        return true;
    }

    ~Sandbox() {
        if (server_) server_->stop();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    ChildRun launch() const { return timeChild(QUAVEL_LAUNCH_CHILD, {"--launch", screen_}, home_, settingsPath_); }
    ChildRun emptyProcess() const { return timeChild(QUAVEL_LAUNCH_CHILD, {"--empty"}, home_, settingsPath_); }
    ChildRun minimalProcess() const { return timeChild(QUAVEL_MINIMAL_PROCESS, {}, home_, settingsPath_); }
    ChildRun textFloorProcess() const { return timeChild(QUAVEL_TEXT_FLOOR_PROCESS, {}, home_, settingsPath_); }

    DevServer& server() { return *server_; }
    const Json& settings() const { return pointed_; }  // as the launches read them
    const std::string& settingsPath() const { return settingsPath_; }
    const std::filesystem::path& folder() const { return folder_; }
    const ChildRun& firstLaunch() const { return firstLaunch_; }

private:
    static Json readJson(const std::string& path) {
        std::ifstream in(path);
        return Json::parse(in, nullptr, false);
    }

    std::unique_ptr<DevServer> server_;
    std::string screen_;
    std::filesystem::path folder_;
    std::string settingsPath_;
    std::string home_;
    Json pointed_;
    ChildRun firstLaunch_;
};

// One round: a launch, a minimal process, this program leaving at once, the
// text stack's floor and the baseline's own work; the ratios launch /
// (minimal process + work) and launch / (text floor + work) per round, the
// medians over rounds.
struct Rounds {
    std::vector<double> launchWall, launchCpu, minimalWall, minimalCpu, emptyWall, emptyCpu, workWall, workCpu;
    std::vector<double> textFloorWall, textFloorCpu;

    bool failed() const {
        auto negative = [](double ms) { return ms < 0; };
        return std::any_of(launchWall.begin(), launchWall.end(), negative) ||
               std::any_of(minimalWall.begin(), minimalWall.end(), negative) ||
               std::any_of(textFloorWall.begin(), textFloorWall.end(), negative) ||
               std::any_of(workWall.begin(), workWall.end(), negative);
    }

    static double medianRatio(const std::vector<double>& measured, const std::vector<double>& first,
                              const std::vector<double>& second) {
        std::vector<double> ratios;
        for (size_t i = 0; i < measured.size(); ++i) ratios.push_back(measured[i] / (first[i] + second[i]));
        return median(ratios);
    }

    // The table's rows and the lines bench/run.sh reads: the judged ratio, and
    // the ratio against the text stack's floor beside it.
    void print(const std::string& program, const std::string& figure, const std::string& workName,
               double goal) const {
        double wall = medianRatio(launchWall, minimalWall, workWall);
        double cpu = medianRatio(launchCpu, minimalCpu, workCpu);
        double floorWall = medianRatio(launchWall, textFloorWall, workWall);
        double floorCpu = medianRatio(launchCpu, textFloorCpu, workCpu);
        std::printf("%-40s %8.1f ms wall %8.1f ms CPU (median of %zu)\n", figure.c_str(), median(launchWall),
                    median(launchCpu), launchWall.size());
        std::printf("%-40s %8.1f ms wall %8.1f ms CPU\n", "minimal process started", median(minimalWall),
                    median(minimalCpu));
        std::printf("%-40s %8.1f ms wall %8.1f ms CPU\n", workName.c_str(), median(workWall), median(workCpu));
        std::printf("%-40s %8.1f ms wall %8.1f ms CPU (not in the ratio)\n", "the app's program, leaving at once",
                    median(emptyWall), median(emptyCpu));
        std::printf("%-40s %8.1f ms wall %8.1f ms CPU (not in the ratio)\n", "text stack's floor, one line drawn",
                    median(textFloorWall), median(textFloorCpu));
        std::printf("launch / (minimal process + %s): wall %.2f, CPU %.2f, goal <= %.1f (%s)\n", workName.c_str(),
                    wall, cpu, goal, wall <= goal ? "met" : "MISSED");
        std::printf("launch / (text stack's floor + %s): wall %.2f, CPU %.2f (what the platform allows; not judged)\n",
                    workName.c_str(), floorWall, floorCpu);
        std::printf("RATIO\t%s\t%s\t%.3f\t%.3f\t%.2f\n", program.c_str(), figure.c_str(), wall, cpu, goal);
        std::printf("FIGURE\t%s\t%s\twall/text floor\t%.3f\t-\n", program.c_str(), figure.c_str(), floorWall);
    }
};

// `launches` rounds of a launch, a minimal process, an empty start of this
// program, the text stack's floor and `work` (the baseline's own work, timed here on this thread;
// false when it failed).
inline Rounds runRounds(const Sandbox& sandbox, int launches, const std::function<bool()>& work) {
    Rounds rounds;
    for (int i = 0; i < launches; ++i) {
        ChildRun launch = sandbox.launch();
        ChildRun minimal = sandbox.minimalProcess();
        ChildRun empty = sandbox.emptyProcess();
        ChildRun textFloor = sandbox.textFloorProcess();
        auto start = SteadyClock::now();
        double cpuBefore = threadCpuMilliseconds();
        bool worked = work();
        rounds.workWall.push_back(worked ? millisecondsSince(start) : -1);
        rounds.workCpu.push_back(threadCpuMilliseconds() - cpuBefore);
        rounds.launchWall.push_back(launch.wallMs);
        rounds.launchCpu.push_back(launch.cpuMs);
        rounds.minimalWall.push_back(minimal.wallMs);
        rounds.minimalCpu.push_back(minimal.cpuMs);
        rounds.emptyWall.push_back(empty.wallMs);
        rounds.emptyCpu.push_back(empty.cpuMs);
        rounds.textFloorWall.push_back(textFloor.wallMs);
        rounds.textFloorCpu.push_back(textFloor.cpuMs);
    }
    return rounds;
}

}  // namespace LaunchHarness

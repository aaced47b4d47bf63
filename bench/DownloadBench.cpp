// 200 MiB from a loopback server into a file: through the download task
// (the streaming request on the network thread, the main run loop, the
// reply's judgement, appends to the file, progress and the speed timer)
// beside plain libcurl easy calls writing the same bytes to a file. The
// server runs in a child process, so the CPU figures are the client's
// alone. Each side removes its file at the end of its iteration.
//
// The table shows time ratios; the goal of at least 0.9 of libcurl's
// throughput is a time ratio of at most 1/0.9, and the client's CPU time
// (every thread) is judged too, at most 1.2 times libcurl's: on a busy
// machine the wall ratio swings with the load, the CPU ratio holds.
//
//   bench_DownloadBench [--rounds=N]   (time per iteration = one 200 MiB download)
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "LoopbackServer.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
#include "Sandbox.h"
#include "ServerProcess.h"
#include "UI/Share/WWWDownloader.h"

namespace {

constexpr int64_t kBytes = 200LL * 1024 * 1024;
constexpr const char* kPath = "/v/200.mp4";

std::string videoURL;

// A body of varied bytes, so nothing on the way can shortcut it.
std::string videoBytes() {
    std::string bytes(static_cast<std::size_t>(kBytes), '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

bool throughTheDownloadTask() {
    static int serial = 0;
    auto task = WWWDownloader::downloader();
    task->identifier = std::to_string(++serial);
    task->urlString = videoURL;
    auto& loop = NSRunLoop::mainRunLoop();
    bool finished = false;
    task->downloadWithProcess([](const std::string&, const std::string&, float) {},
                              [&] {
                                  finished = true;
                                  loop.stop();
                              },
                              [&](const std::shared_ptr<NSError>&) { loop.stop(); });
    loop.run();
    const bool whole = finished && task->fileSize() == kBytes;
    std::error_code ignored;
    std::filesystem::remove(WWWDownloader::filePathForIdentifier(task->identifier), ignored);
    return whole;
}

size_t writeToFile(char* bytes, size_t size, size_t count, void* file) {
    return std::fwrite(bytes, size, count, static_cast<std::FILE*>(file));
}

bool throughPlainCurl() {
    static CURL* handle = curl_easy_init();
    const std::string path = WWWDownloader::downloadFolder() + "/curl.mp4";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    curl_easy_setopt(handle, CURLOPT_URL, videoURL.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
    long status = 0;
    const bool fetched = curl_easy_perform(handle) == CURLE_OK &&
                         curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    const bool closed = std::fclose(file) == 0;
    std::error_code ignored;
    const bool whole = std::filesystem::file_size(path, ignored) == static_cast<uintmax_t>(kBytes);
    std::filesystem::remove(path, ignored);
    return fetched && closed && whole;
}

}  // namespace

int main(int argc, char** argv) {
    ServerProcess server([](const ServerProcess::Listening& listening) {
        LoopbackServer loopback(LoopbackServer::Options{.keepConnections = true});
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "video/mp4");
        reply.body = videoBytes();
        loopback.reply("GET", kPath, reply);
        listening(loopback.port());
    });
    if (server.port() == 0) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    videoURL = "http://127.0.0.1:" + std::to_string(server.port()) + kPath;
    ProcessMemory::keepFreedMemory();  // as the app does
    const std::string home = Sandbox::makeTemporaryHome();
    Sandbox::setHome(home);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    registerViedoClasses();
    std::filesystem::create_directories(WWWDownloader::downloadFolder());

    BenchRatio::add({.figure = "200 MiB download to a file, task / libcurl",
                     .measured = {.work = throughTheDownloadTask},
                     .baseline = {.work = throughPlainCurl},
                     .goal = 1 / 0.9,
                     .cpuGoal = 1.2});
    const int status = BenchRatio::runAll(argc, argv, "DownloadBench");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}

#include "Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

namespace fs = std::filesystem;

namespace {
std::mutex& homeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& homeSlot() {
    static std::string home;
    return home;
}

std::string defaultHome() {
    if (const char* env = std::getenv("QUAVEL_HOME"); env && *env) return env;
    if (const char* user = std::getenv("HOME"); user && *user) return std::string(user) + "/.local/share/quavel";
    return (fs::temp_directory_path() / "quavel").string();
}

void createFolders(const std::string& root) {
    std::error_code ignored;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        fs::create_directories(fs::path(root) / sub, ignored);
}
}  // namespace

std::string Sandbox::home() {
    std::lock_guard lock(homeMutex());
    auto& home = homeSlot();
    if (home.empty()) {
        home = defaultHome();
        createFolders(home);
    }
    return home;
}

void Sandbox::setHome(const std::string& path) {
    std::string root = path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    createFolders(root);
    std::lock_guard lock(homeMutex());
    homeSlot() = root;
}

std::string Sandbox::makeTemporaryHome() {
    static std::mt19937_64 random{std::random_device{}()};
    fs::path root;
    do {
        root = fs::temp_directory_path() / ("quavel-test-" + std::to_string(random()));
    } while (fs::exists(root));
    setHome(root.string());
    return root.string();
}

std::string Sandbox::documentsPath() { return home() + "/Documents"; }
std::string Sandbox::libraryPath() { return home() + "/Library"; }
std::string Sandbox::cachesPath() { return home() + "/Library/Caches"; }
std::string Sandbox::preferencesPath() { return home() + "/Library/Preferences"; }
std::string Sandbox::temporaryDirectory() { return home() + "/tmp/"; }

#include "Sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

#include "Log.h"
#include "NSFileManager.h"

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

// The folders the user's data lives in, each for the owner alone.
void createFolders(const std::string& root) {
    std::error_code ignored;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        fs::create_directories(fs::path(root) / sub, ignored);
    for (const char* folder : {"", "Documents", "Library", "Library/Caches", "Library/Preferences", "tmp"})
        fs::permissions(fs::path(root) / folder, fs::perms::owner_all, fs::perm_options::replace, ignored);
}

// One set-up at a time: a second thread must not clean up temporary files
// while the first already writes.
std::mutex& establishMutex() {
    static std::mutex mutex;
    return mutex;
}

// Makes `root` the sandbox: from here on the process creates files and
// folders for its user alone, and temporary files a killed run left in
// the sandbox go (answers how many).
std::size_t establish(const std::string& root) {
    std::error_code ignored;
    fs::create_directories(fs::path(root).parent_path(), ignored);  // folders above keep the usual modes
    ::umask(S_IRWXG | S_IRWXO);
    createFolders(root);
    return NSFileManager::removeStaleTemporaryFiles(root);
}

void reportRemoved(std::size_t removed) {
    if (removed) Log::info("removed {} temporary files left by an earlier run", removed);
}
}  // namespace

std::string Sandbox::home() {
    {
        std::lock_guard lock(homeMutex());
        if (!homeSlot().empty()) return homeSlot();
    }
    std::string root;
    std::size_t removed = 0;
    {
        std::lock_guard establishing(establishMutex());
        {
            std::lock_guard lock(homeMutex());
            if (!homeSlot().empty()) return homeSlot();  // another thread set it up meanwhile
        }
        root = defaultHome();
        removed = establish(root);
        std::lock_guard lock(homeMutex());
        homeSlot() = root;
    }
    reportRemoved(removed);  // outside the locks: logging may ask for the sandbox
    return root;
}

void Sandbox::setHome(const std::string& path) {
    std::string root = path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::size_t removed = 0;
    {
        std::lock_guard establishing(establishMutex());
        removed = establish(root);
        std::lock_guard lock(homeMutex());
        homeSlot() = root;
    }
    reportRemoved(removed);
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

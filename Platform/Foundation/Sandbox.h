#pragma once
// The app's sandbox: one folder holding Documents, Library/Caches,
// Library/Preferences and tmp. It comes from QUAVEL_HOME, else
// ~/.local/share/quavel; tests point it at a fresh temporary folder.
//
// The sandbox holds the user's account, device identifiers and purchases,
// so it is the user's alone: when it is first used (or pointed elsewhere)
// its folders are made owner-only (0700), the process's file-creation mask
// becomes 077 (every file and folder made afterwards, by us or a library,
// is owner-only) and the temporary files of writes that a killed run left
// behind (NSFileManager::removeStaleTemporaryFiles) are removed.
#include <string>

class Sandbox {
public:
    // The sandbox root, without a trailing slash. Created on first use.
    static std::string home();
    // Points the sandbox somewhere else (tests, --home); creates the folders.
    static void setHome(const std::string& path);
    // Makes a fresh, empty sandbox in the system's temporary folder and
    // returns its path.
    static std::string makeTemporaryHome();

    static std::string documentsPath();
    static std::string libraryPath();
    static std::string cachesPath();
    static std::string preferencesPath();
    // As on the phone, the temporary folder's path ends with "/".
    static std::string temporaryDirectory();
};

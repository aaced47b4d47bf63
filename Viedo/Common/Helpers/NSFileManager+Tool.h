#pragma once
// Files and folders by path, for working folders that are made, measured
// and emptied. No operation reports an error: callers test the outcome with
// isFile or isFolder where it matters. The two-argument forms apply the
// one-argument form to `name` joined to `path` as a path component.
#include <cstdint>
#include <string>

namespace NSFileManager_Tool {

// True when a folder is (now) there: an existing one, or one made with its
// missing parents. False when a file stands at the path.
bool createFolderIfNotExist(const std::string& path);
// createFolderIfNotExist of the joined path; answers that path.
std::string createFolderIfNotExistIn(const std::string& path, const std::string& name);

bool isFolder(const std::string& path);
bool isFolder(const std::string& path, const std::string& name);
// Something that exists and is not a folder.
bool isFile(const std::string& path);
bool isFile(const std::string& path, const std::string& name);

// The item's size in bytes; 0 when nothing is there.
int64_t fileSize(const std::string& path);
int64_t fileSize(const std::string& path, const std::string& name);
// The sum of the sizes of every item below the folder, sub-folders
// included; 0 for a file or a missing path.
int64_t folderSize(const std::string& path);
int64_t folderSize(const std::string& path, const std::string& name);

// Empties the folder and keeps it.
void removeTheFolder(const std::string& path);
void removeTheFolder(const std::string& path, const std::string& name);
// Removes the file, or the folder with its content.
void removeTheFile(const std::string& path);
void removeTheFile(const std::string& path, const std::string& name);

// `name` as the last component of `path`: one "/" between them, whatever
// either side brings.
std::string pathByAppendingComponent(const std::string& path, const std::string& name);

}  // namespace NSFileManager_Tool

#include "TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildPaths.h"

std::string repositoryPath(const std::string& relative) { return BuildPaths::sourceDir() + "/" + relative; }

std::string buildPath(const std::string& relative) { return BuildPaths::binaryDir() + "/" + relative; }

std::vector<std::pair<std::string, std::string>> regressionInputs(const std::string& parser) {
    std::vector<std::pair<std::string, std::string>> inputs;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(repositoryPath("tests/fuzz/regressions/" + parser), error)) {
        if (entry.path().filename().string().starts_with(".")) continue;  // a folder's .gitkeep
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(entry.path().filename().string(),
                            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

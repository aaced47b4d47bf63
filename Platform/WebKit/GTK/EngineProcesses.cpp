/*
 * Finds this process's living WebKit helpers by walking /proc: running() takes the entries named
 * by digits alone, and readStat() splits each one's stat line into the command, state and parent
 * that decide whether it counts.
 */
#include "EngineProcesses.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace EngineProcesses {

namespace {

// "/proc/PID/stat" reads "PID (COMM) STATE PPID ..."; COMM may hold spaces
// and parentheses, so it ends at the last ")".
struct ProcessStat {
    std::string command;
    char state = '?';
    pid_t parent = 0;
};

bool readStat(const std::filesystem::path& file, ProcessStat& stat) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return false;
    const auto open = line.find('(');
    // For "12 (a) b) S 7" the first "(" and the last ")" give the command "a) b", and the rest, "
    // S 7", is read as state and parent.
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    stat.command = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    long parent = 0;
    if (!(rest >> stat.state >> parent)) return false;
    stat.parent = static_cast<pid_t>(parent);
    return true;
}

}  // namespace

std::vector<pid_t> running() {
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    std::error_code failed;
    // When /proc cannot be opened the error lands in `failed`, the loop has no turns and the
    // answer is empty.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessStat stat;
        if (!readStat(entry.path() / "stat", stat)) continue;  // gone meanwhile
        if (stat.parent != self || stat.state == 'Z' || stat.command.rfind("WebKit", 0) != 0) continue;
        found.push_back(static_cast<pid_t>(std::atol(name.c_str())));
    }
    return found;
}

}  // namespace EngineProcesses

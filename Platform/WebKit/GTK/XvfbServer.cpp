/*
 * Runs one Xvfb process for the app. start() finds the program, writes a cookie file, forks, then
 * waits on a pipe until the child reports its display number, which becomes the display name. The
 * object is created right after the program search, so a later early return destroys it and stop()
 * cleans up whatever was already made. stop() ends the process before it removes the cookie file.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The first executable `name` on PATH; empty when there is none.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        // Empty PATH entries are skipped: in "/a::/b" the second has end equal to start, so only
        // /a and /b are tried.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Writes a two-byte length, high byte first, then the bytes: the 18 characters of the cookie's
// name become 0x00 0x12 and the text. Lengths above 65535 would not fit.
void appendField(std::string& out, const std::string& field) {
    out.push_back(static_cast<char>((field.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(field.size() & 0xFF));
    out += field;
}

// An authority file with one entry that fits every display of this host:
// family "wild" (0xFFFF), no address, no display number, the MIT cookie.
bool writeAuthority(const std::string& path, std::string* error) {
    std::string cookie(16, '\0');
    if (getrandom(cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size())) {
        *error = "no random bytes for the display cookie";
        return false;
    }
    std::string entry = {static_cast<char>(0xFF), static_cast<char>(0xFF)};
    appendField(entry, "");
    appendField(entry, "");
    appendField(entry, "MIT-MAGIC-COOKIE-1");
    appendField(entry, cookie);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write the display authority file " + path;
        return false;
    }
    bool written = write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    close(fd);
    if (!written) *error = "cannot write the display authority file " + path;
    return written;
}

bool waitForExit(pid_t pid, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pid_t done = waitpid(pid, nullptr, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as ended.
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::start(const std::string& folder, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::string program = findProgram("Xvfb");
    if (program.empty()) {
        *error = "no Xvfb program (install xvfb)";
        return nullptr;
    }
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    // Stored before the write, so stop() also removes a partly written file.
    server->authorityFile_ = folder + "/Xauthority";
    if (!writeAuthority(server->authorityFile_, error)) return nullptr;

    // Everything the child needs is ready before fork: it only calls what
    // is safe between fork and exec in a threaded process.
    std::vector<std::string> arguments = {program, "-displayfd", "3", "-nolisten", "tcp", "-auth",
                                          server->authorityFile_, "-screen", "0", "1280x1024x24", "-noreset"};
    // These pointers reach into the strings of `arguments`, which must not change or go away
    // before execv.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *error = "no pipe for the display number";
        return nullptr;
    }
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would trigger no signal, so a changed parent
        // pid ends the child here.
        if (getppid() != parent) _exit(127);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        dup2(ready[1], 3);  // dup2 clears close-on-exec
        // Keeps the app's other descriptors out of Xvfb; it must follow the dup2 calls, whose
        // sources it may close.
        close_range(4, ~0U, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end closed, a child that exits early gives end of file in the loop
    // below, not a wait for the full timeout.
    close(ready[1]);
    if (devNull >= 0) close(devNull);
    if (pid < 0) {
        close(ready[0]);
        *error = "cannot start Xvfb";
        return nullptr;
    }
    server->pid_ = pid;

    // Xvfb writes the display number and a newline once it accepts clients.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartTimeout);
    while (number.empty() || number.back() != '\n') {
        // The time left is worked out anew each round, so 15 seconds bound the whole wait, not
        // each read.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) break;
        pollfd watched{ready[0], POLLIN, 0};
        int polled = poll(&watched, 1, left);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[16];
        ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
        if (number.size() > 12) break;
    }
    close(ready[0]);
    // A digit and the newline are the least accepted: "99\n" passes and becomes ":99".
    if (number.size() < 2 || number.back() != '\n' ||
        number.find_first_not_of("0123456789\n") != std::string::npos) {
        *error = "Xvfb did not come up";
        return nullptr;  // the destructor ends it
    }
    number.pop_back();
    server->displayName_ = ":" + number;
    return server;
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    // kill() with -1 would signal every process it may reach, hence the guard; resetting pid_
    // makes a second call skip this.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!waitForExit(pid_, 2)) {
            kill(pid_, SIGKILL);
            waitForExit(pid_, 2);
        }
        pid_ = -1;
    }
    if (!authorityFile_.empty()) {
        unlink(authorityFile_.c_str());
        authorityFile_.clear();
    }
}

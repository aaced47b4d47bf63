#pragma once
// A server in a child process, made before this process starts any thread,
// so the benchmark's CPU figures are the client's alone. `serve` runs in
// the child: it starts its server, calls `listening` with the port (0 when
// it could not start), which returns once the parent is done, and then
// stops its server. The parent is done when this object goes.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class ServerProcess {
public:
    using Listening = std::function<void(int port)>;

    explicit ServerProcess(const std::function<void(const Listening& listening)>& serve) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            serve([&](int port) {
                if (write(toParent[1], &port, sizeof port) != sizeof port) _exit(1);
                char ignored;
                while (read(toChild[0], &ignored, 1) > 0) {
                }
            });
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        control_ = toChild[1];
        if (read(toParent[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(toParent[0]);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        close(control_);
        waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int control_ = -1;
    int port_ = 0;
};

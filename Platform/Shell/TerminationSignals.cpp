/*
 * Hands SIGINT and SIGTERM to a detached thread that takes them with sigwait, so stopping the run
 * loop happens in ordinary code, not in a signal handler.
 */
#include "TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include "NSRunLoop.h"

TerminationSignals& TerminationSignals::shared() {
    static TerminationSignals* signals = new TerminationSignals;  // lives as long as the process
    return *signals;
}

void TerminationSignals::install() {
    if (installed_) return;
    installed_ = true;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([this, set] {
        for (;;) {
            int number = 0;
            if (sigwait(&set, &number) != 0) continue;
            if (received_.exchange(true)) {
                // Asked again while the first request is served: end at once.
                ::signal(number, SIG_DFL);
                // The signal is blocked in this thread too; without this, raise would only leave
                // it pending.
                pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
                raise(number);
            }
            NSRunLoop::mainRunLoop().stop();
        }
    }).detach();
}

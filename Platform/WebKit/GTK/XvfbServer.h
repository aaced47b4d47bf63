#pragma once
// A virtual X display server the app owns, for web pages when no display
// is there (headless runs, screenshots, CI). It listens on a Unix socket
// only (-nolisten tcp), lets in only clients that hold its random cookie
// (an authority file in `folder`, readable by this user alone), and picks
// a free display number itself. It ends with the app: stop() or the
// destructor end it by its pid, and the kernel ends it if the app dies
// first.
#include <sys/types.h>

#include <memory>
#include <string>

class XvfbServer {
public:
    // Seconds the server gets to come up.
    static constexpr double kStartTimeout = 15;

    // Starts the server; null with `error` set when there is no Xvfb
    // program or it does not come up.
    static std::unique_ptr<XvfbServer> start(const std::string& folder, std::string* error);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& displayName() const { return displayName_; }
    // For XAUTHORITY.
    const std::string& authorityFile() const { return authorityFile_; }
    pid_t pid() const { return pid_; }

    // Ends the server and waits for it; safe to call twice.
    void stop();

private:
    XvfbServer() = default;
    pid_t pid_ = -1;
    std::string displayName_;
    std::string authorityFile_;
};

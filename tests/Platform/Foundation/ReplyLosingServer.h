#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 that loses replies, as a proxy does
// that lets a request through to the service and then drops the
// connection: the first request on each connection is answered
// ({"errcode":0}, the connection kept), and every later one on that
// connection is read whole, recorded, and met by closing the connection
// without a word. A client that reuses a kept connection thus has its
// request arrive (a tip booked) and gets no reply. Requests carry their
// body by Content-Length.
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ReplyLosingServer {
public:
    struct Arrival {
        std::string method;
        std::string path;
        std::string body;
        bool answered = false;  // false: the connection was closed instead
    };

    ReplyLosingServer();
    ~ReplyLosingServer();
    ReplyLosingServer(const ReplyLosingServer&) = delete;
    ReplyLosingServer& operator=(const ReplyLosingServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    std::vector<Arrival> arrivals() const;
    // How many requests for `path` arrived.
    std::size_t arrivalsAt(const std::string& path) const;

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<int> connections_;  // open ones, shut down when the server stops
    std::vector<std::thread> servers_;
    std::vector<Arrival> arrivals_;
};

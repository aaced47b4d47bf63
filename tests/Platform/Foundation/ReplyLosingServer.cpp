/*
 * Runs one accepting thread and a further thread for each connection, which cuts requests out of a
 * byte buffer and records them. mutex_ guards the arrivals, the open connections and the stopping
 * flag, shared between those threads and the caller's. Shutdown order matters: sockets are shut
 * down to wake blocked calls, then the acceptor is joined, then the connection threads, and the
 * listener is closed last.
 */
#include "ReplyLosingServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
// Content-Length must equal the body's size, here 13 bytes. A larger number would keep the client
// waiting, and a smaller one would leave bytes in front of the next reply.
constexpr std::string_view kAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 13\r\n\r\n{\"errcode\":0}";

// Appends what the connection sends next; false once it is closed.
bool receiveMore(int connection, std::string& buffer) {
    char chunk[4096];
    ssize_t count = ::recv(connection, chunk, sizeof chunk, 0);
    // Zero means that the stream has ended, a negative count that reading failed; both end the
    // connection.
    if (count <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(count));
    return true;
}

std::size_t contentLength(std::string_view head) {
    std::string lower(head);
    // Header names ignore case, so the search runs on a lowered copy. The line break in front of
    // the name keeps it from matching the tail of a longer one.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto field = lower.find("\r\ncontent-length:");
    if (field == std::string::npos) return 0;
    // 17 is the length of the searched text, line break and colon included. strtoul skips the
    // blank after it and stops at the first character that is no digit.
    return std::strtoul(lower.c_str() + field + 17, nullptr, 10);
}

// The next whole request on the connection, taken off the front of
// `buffer`; none once the connection closes first.
std::optional<ReplyLosingServer::Arrival> nextRequest(int connection, std::string& buffer) {
    std::size_t headEnd;
    // The buffer is searched before receiving, since an earlier read may already have brought in
    // the next request.
    while ((headEnd = buffer.find(kHeadEnd)) == std::string::npos)
        if (!receiveMore(connection, buffer)) return std::nullopt;
    std::string_view head(buffer.data(), headEnd);
    ReplyLosingServer::Arrival arrival;
    std::string_view requestLine = head.substr(0, head.find("\r\n"));
    auto space = requestLine.find(' ');
    auto secondSpace = requestLine.find(' ', space + 1);
    arrival.method = std::string(requestLine.substr(0, space));
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters are taken from 4: "/a".
    arrival.path = std::string(requestLine.substr(space + 1, secondSpace - space - 1));
    std::size_t bodyStart = headEnd + kHeadEnd.size();
    std::size_t length = contentLength(head);
    // Reading on may move the buffer, and `head` with it.
    while (buffer.size() < bodyStart + length)
        if (!receiveMore(connection, buffer)) return std::nullopt;
    arrival.body = buffer.substr(bodyStart, length);
    // Bytes past this request belong to the next one and stay in the buffer.
    buffer.erase(0, bodyStart + length);
    return arrival;
}

}  // namespace

ReplyLosingServer::ReplyLosingServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still zero at bind, so the system picks a free one; getsockname then reads it
    // back into the same address.
    bool listening = listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     ::listen(listener_, 16) == 0 &&
                     ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    EXPECT_TRUE(listening) << "the reply-losing server could not listen";
    if (!listening) return;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ReplyLosingServer::~ReplyLosingServer() {
    {
        // Flag and shutdowns share one lock with acceptLoop: a connection is either listed by now
        // and shut down here, or it meets the flag there and is closed.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int connection : connections_) ::shutdown(connection, SHUT_RDWR);
    }
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // ends the waiting accept
    // The joins happen outside the lock, because serve takes it before ending. The acceptor goes
    // first, as it adds to servers_; once it has ended, the list can be walked without the lock.
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& server : servers_) server.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string ReplyLosingServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReplyLosingServer::Arrival> ReplyLosingServer::arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

std::size_t ReplyLosingServer::arrivalsAt(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return std::count_if(arrivals_.begin(), arrivals_.end(), [&](const Arrival& a) { return a.path == path; });
}

void ReplyLosingServer::acceptLoop() {
    for (;;) {
        int connection = ::accept(listener_, nullptr, nullptr);
        // The lock is taken after accept returns, so waiting for a client doesn't hold up the
        // other threads.
        std::lock_guard lock(mutex_);
        if (connection < 0 || stopping_) {
            if (connection >= 0) ::close(connection);
            return;
        }
        connections_.push_back(connection);
        servers_.emplace_back([this, connection] { serve(connection); });
    }
}

void ReplyLosingServer::serve(int connection) {
    std::string buffer;
    for (bool first = true;; first = false) {
        auto arrival = nextRequest(connection, buffer);
        if (!arrival) break;
        arrival->answered = first;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the reply is sent, so a client that has its answer will find its
            // request in arrivals().
            arrivals_.push_back(*arrival);
        }
        if (!first) break;  // taken in, and no reply
        // MSG_NOSIGNAL makes a client that has gone away show up as a failed send instead of a
        // SIGPIPE, which would end the process.
        if (::send(connection, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL) != ssize_t(kAnswer.size())) break;
    }
    std::lock_guard lock(mutex_);
    // Removal and close happen under one lock, so the destructor can't shut down a descriptor
    // number that has been closed and given to something else.
    connections_.erase(std::find(connections_.begin(), connections_.end(), connection));
    ::close(connection);
}

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <httplib.h>

namespace {

// Pseudo header fields the server library adds to each request.
bool isPseudoField(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

const LoopbackServer::Part* LoopbackServer::RecordedRequest::part(const std::string& name) const {
    for (const auto& candidate : parts)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

LoopbackServer::LoopbackServer(bool keepConnections) : server_(std::make_unique<httplib::Server>()) {
    if (!keepConnections) server_->set_keep_alive_max_count(1);
    server_->set_tcp_nodelay(true);  // no waiting for acknowledgements between head and body
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    const char* everyPath = R"(.*)";
    server_->Get(everyPath, handler);
    server_->Post(everyPath, handler);
    server_->Put(everyPath, handler);
    server_->Delete(everyPath, handler);
    server_->Patch(everyPath, handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0) << "the loopback server could not bind";
    // The socket listens from here on; connections wait until the thread
    // accepts. The library's stop() only reaches a running server, so wait
    // for the accepting thread to start.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (port_ > 0 && !server_->is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void LoopbackServer::reply(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[{method, path}] = std::move(reply);
}

void LoopbackServer::replyJson(const std::string& method, const std::string& path, const std::string& jsonText,
                               int status) {
    Reply answer;
    answer.status = status;
    answer.headers.set("Content-Type", "application/json");
    answer.body = jsonText;
    reply(method, path, std::move(answer));
}

std::vector<LoopbackServer::RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

LoopbackServer::RecordedRequest LoopbackServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    EXPECT_FALSE(requests_.empty()) << "the loopback server received no request";
    return requests_.empty() ? RecordedRequest() : requests_.back();
}

void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.rawTarget = request.target;
    if (auto question = request.target.find('?'); question != std::string::npos)
        record.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers)
        if (!isPseudoField(name)) record.headers.add(name, value);
    record.body = request.body;
    for (const auto& [name, file] : request.files)
        record.parts.push_back({file.name, file.filename, file.content_type, file.content});

    std::unique_lock lock(mutex_);
    requests_.push_back(std::move(record));
    auto found = replies_.find({request.method, request.path});
    if (found == replies_.end()) {
        response.status = 404;
        response.set_content("no reply for " + request.method + " " + request.path, "text/plain");
        return;
    }
    Reply reply = found->second;
    if (reply.neverAnswer) {
        released_.wait(lock, [this] { return stopping_; });
        response.status = 503;
        return;
    }
    lock.unlock();

    if (reply.status != 0) response.status = reply.status;
    std::string contentType = reply.headers.value("Content-Type").value_or("application/octet-stream");
    for (const auto& [name, value] : reply.headers.fields())
        if (name != "Content-Type") response.set_header(name, value);
    if (!reply.cutAfter) {
        response.set_content(reply.body, contentType);
        return;
    }
    // The library calls the provider with the part of the body it wants
    // (the whole, or a requested range); the cut counts bytes of this reply.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    auto sent = std::make_shared<std::size_t>(0);
    std::size_t cutAfter = *reply.cutAfter;
    response.set_content_provider(body->size(), contentType,
                                  [body, sent, cutAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      if (*sent >= cutAfter) return false;  // drop the connection
                                      std::size_t now = std::min(length, cutAfter - *sent);
                                      sink.write(body->data() + offset, now);
                                      *sent += now;
                                      return true;
                                  });
}

#include "LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>

namespace {

// Pseudo header fields the server library adds to each request.
bool isPseudoField(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// A certificate for 127.0.0.1, signed by its own key, valid for an hour.
bool writeSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool written = false;
    if (key && certificate) {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        if (X509_sign(certificate, key, EVP_sha256()) > 0) {
            std::FILE* certificateFile = std::fopen(certificatePath.c_str(), "w");
            std::FILE* keyFile = std::fopen(keyPath.c_str(), "w");
            written = certificateFile && keyFile && PEM_write_X509(certificateFile, certificate) == 1 &&
                      PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
            if (certificateFile) std::fclose(certificateFile);
            if (keyFile) std::fclose(keyFile);
        }
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return written;
}

}  // namespace

const LoopbackServer::Part* LoopbackServer::RecordedRequest::part(const std::string& name) const {
    for (const auto& candidate : parts)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

LoopbackServer::LoopbackServer(Options options) : tls_(options.selfSignedTLS) {
    if (tls_) {
        auto folder = std::filesystem::temp_directory_path() /
                      ("quavel-tls-" + std::to_string(::getpid()) + "-" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        std::string certificate = (folder / "cert.pem").string();
        std::string key = (folder / "key.pem").string();
        EXPECT_TRUE(writeSelfSignedCertificate(certificate, key)) << "no test certificate";
        server_ = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!options.keepConnections) server_->set_keep_alive_max_count(1);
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
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + pathAndQuery;
}

void LoopbackServer::reply(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[{method, path}] = std::move(reply);
}

void LoopbackServer::replyOnce(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    onceReplies_[{method, path}].push_back(std::move(reply));
}

void LoopbackServer::replyJson(const std::string& method, const std::string& path, const std::string& jsonText,
                               int status) {
    Reply answer;
    answer.status = status;
    answer.headers.set("Content-Type", "application/json");
    answer.body = jsonText;
    reply(method, path, std::move(answer));
}

std::string LoopbackServer::replyFile(const std::string& path, const std::string& file,
                                     const std::string& contentType) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << file;
    Reply answer;
    answer.headers.set("Content-Type", contentType);
    answer.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    reply("GET", path, std::move(answer));
    return url(path);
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
    Reply reply;
    auto once = onceReplies_.find({request.method, request.path});
    auto found = replies_.find({request.method, request.path});
    if (once != onceReplies_.end() && !once->second.empty()) {
        reply = std::move(once->second.front());
        once->second.pop_front();
    } else if (found != replies_.end()) {
        reply = found->second;
    } else {
        response.status = 404;
        response.set_content("no reply for " + request.method + " " + request.path, "text/plain");
        return;
    }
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
    if (reply.growing) {
        sendGrowing(reply.growing, contentType, response);
        return;
    }
    if (!reply.cutAfter) {
        response.set_content(reply.body, contentType);
        return;
    }
    // The library calls the provider with the part of the body it wants
    // (the whole, or a requested range); the cut counts bytes of this reply.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    auto sent = std::make_shared<std::size_t>(0);
    std::size_t cutAfter = *reply.cutAfter;
    const bool hold = reply.holdAfterCut;
    response.set_content_provider(body->size(), contentType,
                                  [this, body, sent, cutAfter, hold](std::size_t offset, std::size_t length,
                                                                     httplib::DataSink& sink) {
                                      if (*sent >= cutAfter) {
                                          if (hold) {
                                              std::unique_lock stalled(mutex_);
                                              released_.wait(stalled, [this] { return stopping_; });
                                          }
                                          return false;  // drop the connection
                                      }
                                      std::size_t now = std::min(length, cutAfter - *sent);
                                      sink.write(body->data() + offset, now);
                                      *sent += now;
                                      return true;
                                  });
}

void LoopbackServer::GrowingBody::append(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    bytes_ += bytes;
    changed_.notify_all();
}

void LoopbackServer::GrowingBody::end() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void LoopbackServer::GrowingBody::cut() {
    std::lock_guard lock(mutex_);
    cut_ = true;
    changed_.notify_all();
}

bool LoopbackServer::GrowingBody::clientLeft() const {
    std::lock_guard lock(mutex_);
    return clientLeft_;
}

bool LoopbackServer::isStopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void LoopbackServer::sendGrowing(const std::shared_ptr<GrowingBody>& growing, const std::string& contentType,
                                 httplib::Response& response) {
    response.set_chunked_content_provider(contentType, [this, growing](std::size_t offset, httplib::DataSink& sink) {
        std::unique_lock lock(growing->mutex_);
        for (;;) {
            if (growing->cut_) return false;  // drop the connection
            if (growing->bytes_.size() > offset) {
                std::string piece = growing->bytes_.substr(offset);
                lock.unlock();
                if (sink.write(piece.data(), piece.size())) return true;
                lock.lock();
                growing->clientLeft_ = !isStopping();
                return false;
            }
            if (growing->ended_) {
                sink.done();
                return true;
            }
            // The server's stop ends a body that is still being written.
            if (isStopping()) return false;
            growing->changed_.wait_for(lock, std::chrono::milliseconds(20));
        }
    });
}

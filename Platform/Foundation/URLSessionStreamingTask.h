#pragma once
// A task that reports its reply as it arrives: the head, each piece of the
// body, then the finish or the failure, all on the main queue. It starts at
// once, like a connection, and cancelling it is silent: after cancel()
// nothing more is reported. The status is passed on, not judged. Each piece
// is handed over, so a handler may keep it without a copy.
#include <functional>
#include <memory>
#include <string>

#include "URLSessionTask.h"

struct URLStreamingHandlers {
    std::function<void(const URLResponse& response)> response;
    std::function<void(std::string chunk)> data;
    std::function<void()> finish;
    std::function<void(const std::shared_ptr<NSError>& error)> failure;
};

class URLSessionStreamingTask : public URLSessionTask {
public:
    static std::shared_ptr<URLSessionStreamingTask> create(URLStreamingHandlers handlers);

protected:
    ReplyBodyDestination bodyDestination() const override { return ReplyBodyDestination::Forward; }
    void handleResponse(const URLResponse& response) override;
    void handleData(std::string&& chunk) override;
    void handleCompletion(const std::shared_ptr<NSError>& error, std::string body) override;
    bool reportsCancellation() const override { return false; }
    void releaseHandlers() override { handlers_ = {}; }

private:
    URLStreamingHandlers handlers_;
};

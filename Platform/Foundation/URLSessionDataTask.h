#pragma once
// A task that gathers the reply body in memory and hands it over at the end.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "URLSessionTask.h"

class URLSessionDataTask : public URLSessionTask {
public:
    using Completion = std::function<void(const std::string& data, const std::optional<URLResponse>& response,
                                          const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<URLSessionDataTask> create(Completion completion);
    // Replaces the completion; only before the task is resumed (a block
    // that needs the task itself is made once the task exists).
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

protected:
    ReplyBodyDestination bodyDestination() const override { return ReplyBodyDestination::Memory; }
    void handleCompletion(const std::shared_ptr<NSError>& error, std::string body) override;
    void releaseHandlers() override { completion_ = nullptr; }

private:
    Completion completion_;
};

#pragma once
// A task that writes the reply body to a temporary file as it arrives and,
// when the reply is complete and its status is 2xx, moves the file to where
// the destination block says (given the reply, so it can use the suggested
// file name). An existing plain file there is replaced; a folder or a link
// never is (the download fails). A failed, refused (non-2xx) or cancelled
// download leaves no file behind.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "URLSessionTask.h"

class URLSessionDownloadTask : public URLSessionTask {
public:
    // Main queue. An empty path keeps no file.
    using Destination = std::function<std::string(const URLResponse& response)>;
    using Completion = std::function<void(const std::optional<URLResponse>& response, const std::string& filePath,
                                          const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<URLSessionDownloadTask> create(Destination destination, Completion completion);
    ~URLSessionDownloadTask() override;

protected:
    ReplyBodyDestination bodyDestination() const override { return ReplyBodyDestination::File; }
    std::string bodyFilePath() const override { return temporaryPath_; }
    void handleCompletion(const std::shared_ptr<NSError>& error, std::string body) override;
    void releaseHandlers() override;

private:
    std::shared_ptr<NSError> moveIntoPlace(const std::string& destination);

    Destination destination_;
    Completion completion_;
    std::string temporaryPath_;
};

#pragma once
// One exchange with the API server: a signed GET, JSON POST or multipart
// POST, or the synchronous signed POST of a crash report. The reply becomes
// the client's result; -7 signs the user out and -12 corrects the server
// clock before the caller's completion runs; transport failures and replies
// with a non-zero errcode are counted per API path for the failed-call
// report.
//
// Make a new client per exchange. It keeps itself and the completion alive
// until the completion has run, on the main queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/Network/ZUVResult.h"
#include "HTTPClient.h"
#include "HTTPReplyReader.h"
#include "HTTPRequestBuilder.h"
#include "NSObject.h"

class ZUVUploadFile;

class ZUVBaseClient : public NSObject {
public:
    static constexpr double kRequestTimeout = 15;
    static constexpr double kCrashPostTimeout = 2;

    static std::shared_ptr<ZUVBaseClient> create() { return createObject<ZUVBaseClient>(); }

    // Made on first use; set its selectorAnalysis before sending.
    const std::shared_ptr<ZUVResult>& result();
    // Whether a GET's reply may go to the debug log; off for replies that
    // carry personal sign-in data.
    bool logsReply = true;

    // A GET; the parameters go into the query. Without a request builder, a
    // signing one with a 15 s time-out, which for an API key whose table
    // entry has "cache" lets the reply be stored and, while the network is
    // not known to be reachable, answers from the cache first. Without a
    // reply reader, the JSON reader.
    void requestDataFromUrl(const std::string& url, const Json& parameters, ZUVRequestCompletion completion,
                            std::shared_ptr<HTTPRequestBuilder> serializerRequest = nullptr,
                            std::shared_ptr<HTTPReplyReader> serializerResponse = nullptr);
    // A JSON POST, signed over its body; the reply read as JSON.
    void requestPostDataFromUrl(const std::string& url, const Json& parameters, ZUVRequestCompletion completion,
                                std::shared_ptr<HTTPRequestBuilder> serializerRequest = nullptr);
    // A multipart POST: the parameters as text fields, then one part per
    // file in order (null entries skipped). The completion's flag is the
    // result's success. Without a file list nothing is sent and the
    // completion gets (false, a failed result, a no-upload-files error).
    void requestPostDataFromUrlFiles(const std::string& url, const Json& parameters,
                                     const std::optional<std::vector<std::shared_ptr<ZUVUploadFile>>>& files,
                                     ZUVRequestCompletion completion,
                                     HTTPClient::ProgressHandler progress = nullptr);
    // A signed JSON POST sent on the calling thread, waiting at most 2 s.
    // The crash text is not sent; the reply is not read.
    void requestCrashLogSynRequestUrl(const std::string& url, const Json& parameters, const std::string& crashlog);

    // Answers a call that sends nothing, on the main queue like every
    // other: (false, a failed result, an error of the data manager's domain
    // with `code` and `description`).
    static void completeWithoutSending(ZUVRequestCompletion completion, int64_t code, const std::string& description);

    // The reply step: fills the result from a reply (raw bytes are parsed).
    void resultChangeObject(const Json& reply);
    // Counts a transport failure under the path in the error's failing URL;
    // an error without one is not counted.
    static void recordAPIRequestNetFail(const std::shared_ptr<NSError>& error, bool methodPost);
    // Counts a reply whose errcode is not 0 under the path of `url`.
    static void recordAPIRequestServeResult(const Json& reply, const std::string& url, bool methodPost);
    // The counting key of a URL: the text after "qvapi/" (all of it when
    // there is none), cut before any "?".
    static std::string apiPathKey(const std::string& url);

private:
    // Whether the API table lets this URL's replies come from the cache.
    static bool cacheFlagForUrl(const std::string& url);
    std::shared_ptr<ZUVBaseClient> self();
    void send(const std::string& method, const std::string& url, const Json& parameters,
              ZUVRequestCompletion completion, std::shared_ptr<HTTPRequestBuilder> builder,
              std::shared_ptr<HTTPReplyReader> reader);

    std::shared_ptr<ZUVResult> result_;
};

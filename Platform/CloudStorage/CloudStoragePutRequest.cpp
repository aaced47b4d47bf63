/*
 * Builds the HTTP request for one put without sending it. make takes the address from objectURL,
 * then adds the header fields and the file as the body. It relies on its caller to have checked
 * the task's fields and measured the file.
 */
#include "CloudStoragePutRequest.h"

#include <optional>

#include "PercentEscaping.h"

namespace CloudStoragePutRequest {

// With bucket "k", directory "/a//b/" and name "n", the passes skip the empty piece at 0, add
// "/a", add a bare "/" for the empty level at 3, add "/b" and skip the empty piece at 6, giving
// endpoint + "/k/a//b/n".
std::string objectURL(const std::string& endpoint, const std::string& bucket, const std::string& directory,
                      const std::string& name) {
    std::string url = endpoint + "/" + PercentEscaping::escapeQueryComponent(bucket);
    std::size_t start = 0;
    while (start <= directory.size()) {
        std::size_t end = directory.find('/', start);
        if (end == std::string::npos) end = directory.size();
        // Only the outer slashes go: an empty level inside stays, and the
        // service refuses it rather than the client guessing what was meant.
        const bool outer = start == 0 || end == directory.size();
        if (end > start || !outer) url += "/" + PercentEscaping::escapeQueryComponent(directory.substr(start, end - start));
        // Steps over the slash. After the last level this is size + 1, which ends the loop; an
        // empty directory takes one pass and adds nothing.
        start = end + 1;
    }
    return url + "/" + PercentEscaping::escapeQueryComponent(name);
}

URLRequest make(const std::string& endpoint, const std::string& appId, const std::string& region,
                const CloudStoragePutTask& task, std::uint64_t fileSize) {
    URLRequest request;
    if (auto url = NSURL::URLWithString(objectURL(endpoint, task.bucket, task.directory, task.fileName)))
        request.url = std::move(*url);
    request.httpMethod = "PUT";
    request.cachePolicy = URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    request.setValueForHTTPHeaderField(task.sign, "Authorization");
    request.setValueForHTTPHeaderField(appId, kAppIdField);
    request.setValueForHTTPHeaderField(region, kRegionField);
    if (task.insertOnly) request.setValueForHTTPHeaderField("1", kInsertOnlyField);
    request.setValueForHTTPHeaderField("application/octet-stream", "Content-Type");
    request.body.appendFile(task.filePath, fileSize);
    return request;
}

}  // namespace CloudStoragePutRequest

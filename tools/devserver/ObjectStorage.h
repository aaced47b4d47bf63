#pragma once
// The cloud object storage the app's uploads put their files into, served
// by the local server below "/cos/": objects kept as files under a folder
// by bucket, directory and name (StorageNames says which names are
// accepted, checked before anything touches the disk).
//
//   PUT /cos/<bucket>/<directory>/<name>
//     Authorization: the signature the API server issued for exactly this
//       object (StorageSignatures), x-cos-app-id and x-cos-region: kAppId
//       and kRegion, x-cos-insert-only: "1" keeps an existing object.
//     The body is streamed to disk, never held in memory, and stored under
//     its name only once it has arrived whole.
//     Answers {"code", "message", "source_url"}; a refusal also carries a
//     "reason" and an HTTP status of the same number:
//       -400  a name that is not accepted, a wrong app id or region
//       -403  a missing, wrong or expired signature
//       -409  insert-only, and an object of that name exists
//       -413  a body longer than the size the signature allows
//       -503  the storage is not set up (no folder or no key)
//   GET /cos/<bucket>/<directory>/<name>  the object, with byte ranges.
//
// A refused body is still read (up to kDrainAllowance past what the
// signature allows) so that the client hears the answer rather than a
// broken connection. Thread-safe: each put writes a file of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "StorageNames.h"

namespace httplib {
class Server;
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

class ObjectStorage {
public:
    static constexpr const char* kAppId = "quavel-dev";
    static constexpr const char* kRegion = "local";
    static constexpr const char* kPathPrefix = "/cos/";
    static constexpr int64_t kDrainAllowance = 16 << 20;

    // `folder`: where the objects are kept. `key`: signs and checks the
    // puts; empty, every put is refused.
    ObjectStorage(std::string folder, std::string key);

    // Both a folder and a key: without either, every put is refused.
    bool canSign() const { return !folder_.empty() && !key_.empty(); }
    std::string sign(const StorageNames::ObjectName& object, int64_t maximumBytes, int64_t expiry) const;

    // The object's file (whether it exists or not).
    std::string pathOf(const StorageNames::ObjectName& object) const;
    bool exists(const StorageNames::ObjectName& object) const;
    // Where the object is fetched from: "<base>/cos/<key>".
    static std::string sourceURL(const std::string& base, const StorageNames::ObjectName& object);
    // The object a source URL of this server (at `base`) names.
    static std::optional<StorageNames::ObjectName> objectAt(const std::string& base, const std::string& url);

    // The PUT and GET routes; `base` is the server's own address.
    void addRoutes(httplib::Server& server, const std::string& base);

private:
    void answerPut(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& contentReader, const std::string& base) const;
    void answerGet(const httplib::Request& request, httplib::Response& response) const;

    std::string folder_;
    std::string key_;
};

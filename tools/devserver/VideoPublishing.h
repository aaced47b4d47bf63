#pragma once
// The server's side of publishing a video, by either of the app's routes:
//
// Cloud storage: "CosUploadVideoPrepare" hands a signed-in account the
// storage's app id and region, and for the video and its cover a bucket, a
// directory, a fresh object name and a signature for that object alone
// (StorageSignatures, under the server's storage key; expiring after
// kGrantSeconds). The app puts both files into the storage ("/cos",
// ObjectStorage) and reports them with "UploadVideoFinish": their source
// URLs and SHA-1 digests, which must match what is stored.
//
// Direct: "/UploadVideo" (and "/UploadWemediaVideo" for we-media accounts)
// carries the form fields and both files in one multipart POST; the server
// writes the parts to disk as they arrive (DevServer's upload route) and
// hands them here.
//
// Either way the video must play and the cover must be a picture (else
// kRefusedContent), the account must be below its daily number of uploads
// (kDailyLimit, counted by China's calendar day), and the video goes into
// the catalogue at once: its uploader, title ("title", else "desc") and
// description ("desc"), category ("vtid"; a we-media account's
// "programid" instead), "private", and the duration and size of the file
// itself. It plays from the stored file; a private video is listed only in
// its uploader's own list. The reply's data is the video's record ("vid",
// "imgUrl", "mp4Url" and the rest). Published videos stay in the catalogue
// for the run; their files stay on disk, and the ids go on from the last
// one given out, also over restarts. Which storage objects became which
// video is kept in the server's state (saved, restore), so a finish report
// sent again after a restart, its first reply lost, still answers its video.
//
// All state here is kept under the server's catalogue lock: every call
// comes with a ReplyContext.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Json.h"
#include "ObjectStorage.h"
#include "ReplyTable.h"

class IncomingFile;

struct PublishingOptions {
    // The uploads: the storage's objects under "cos/", direct uploads under
    // "direct/". Empty: nothing can be published.
    std::string folder = {};
    // Signs the storage puts; empty: the cloud route is refused.
    std::string storageKey = {};
    // What the launch configuration tells the app ("cosUpload").
    bool cosUpload = false;
    // Uploads an account may publish a day: MaxVideoUploadNumPerDay of the
    // sign-in fixtures.
    int64_t dailyLimit = 5;
};

namespace PublishingCodes {
inline constexpr int64_t kUnavailable = -1;  // the server cannot take uploads
inline constexpr int64_t kBadRequest = -2;  // a field or file missing or wrong
inline constexpr int64_t kDigestMismatch = -3;  // a stored file is not the one reported
inline constexpr int64_t kNotSignedIn = -7;
inline constexpr int64_t kRefusedContent = -15;
inline constexpr int64_t kDailyLimit = -42;
}  // namespace PublishingCodes

class VideoPublishing {
public:
    static constexpr int64_t kFirstVid = 900001;
    static constexpr double kGrantSeconds = 3600;
    static constexpr const char* kVideoBucket = "videos";
    static constexpr const char* kCoverBucket = "covers";

    // `isWeMedia` tells whether an account is a we-media account.
    VideoPublishing(PublishingOptions options, std::function<bool(int64_t account)> isWeMedia);

    const PublishingOptions& options() const { return options_; }
    ObjectStorage& storage() { return storage_; }
    // Where the parts of a direct upload are written while they arrive.
    std::string directFolder() const;

    // "CosUploadVideoPrepare", "UploadVideoFinish".
    void registerReplies(ReplyTable& table);
    Json prepare(const ReplyContext& context);
    Json finish(const ReplyContext& context);
    // A direct upload, its form fields as the context's parameters and its
    // parts written (null when the form had none); the files are kept only
    // when the video is published.
    Json publishDirect(const ReplyContext& context, bool weMediaPath, IncomingFile* video, IncomingFile* cover);

    // The cloud objects published so far, for the server's state file, and
    // back from it (what can be read of a damaged one).
    Json saved() const;
    void restore(const Json& saved);

private:
    struct Grant {
        int64_t account = 0;
        double expiry = 0;
    };
    // A refusal, or the catalogue fields the request chose.
    struct Placement {
        Json refusal;  // null when the fields are good
        int64_t category = 0;
        int64_t programme = 0;
    };

    Placement placement(const ReplyContext& context) const;
    bool atDailyLimit(int64_t account, double now) const;
    // A video id no video had, also before a restart.
    int64_t nextVid();
    // Adds the video and answers its record.
    Json publish(const ReplyContext& context, const Placement& placement, CatalogueUpload upload, int64_t vid);

    PublishingOptions options_;
    std::function<bool(int64_t)> isWeMedia_;
    ObjectStorage storage_;
    std::map<std::string, Grant> grants_;  // by object key
    std::map<std::string, int64_t> publishedObjects_;  // a cloud video's object key -> vid
    std::map<std::pair<int64_t, int64_t>, int64_t> publishedPerDay_;  // (account, day) -> uploads
    int64_t lastVid_ = 0;
};

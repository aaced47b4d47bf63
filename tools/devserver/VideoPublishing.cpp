/*
 * Turns uploaded files into catalogue videos in one of two ways. prepare() grants an account two
 * object names and signs them, and finish() later checks the grants, the stored files, their
 * digests and their content; publishDirect() instead takes files received with the request. Both
 * ways then go through placement(), UploadProbe, nextVid() and publish(). Grants and daily counts
 * live in memory, the last id is kept in a file, and the published objects pass through saved()
 * and restore().
 */
#include "VideoPublishing.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "ASCIICase.h"
#include "DevServerReplies.h"
#include "Digest.h"
#include "IncomingFile.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "ReplyParameters.h"
#include "ServiceCalendar.h"
#include "UploadProbe.h"

namespace {

// Texts of a video (title, description) longer than this are refused.
constexpr std::size_t kMaximumTextBytes = 4000;
// A saved state holds at most this many published objects, so a damaged
// file cannot blow up a start.
constexpr std::size_t kMostSavedObjects = 100000;

Json refused(int64_t errcode, const std::string& message) { return {{"errcode", errcode}, {"errmsg", message}}; }

int64_t dayOf(double now) { return ServiceCalendar::dayOf(now); }

std::string text(const Json& parameters, const char* key) {
    return JsonValue::stringValue(JsonValue::member(parameters, key));
}

// 16 hex digits no earlier prepare gave out (in all likelihood).
std::string freshObjectStem() {
    static std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stem;
    for (int half = 0; half < 2; ++half) {
        // Each 32-bit draw gives eight digits, lowest four bits first: 0x12345678 is written as
        // "87654321".
        std::uint32_t bits = device();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) stem += kHex[bits & 0xF];
    }
    return stem;
}

}  // namespace

// storage_ is built from options_, not from the moved-from parameter, which works only while
// options_ is declared before storage_ in the class.
VideoPublishing::VideoPublishing(PublishingOptions options, std::function<bool(int64_t account)> isWeMedia)
    : options_(std::move(options)),
      isWeMedia_(std::move(isWeMedia)),
      storage_(options_.folder.empty() ? std::string() : options_.folder + "/cos", options_.storageKey) {
    // Without a folder there is no last id to read, and prepare() and publishDirect() answer
    // kUnavailable.
    if (options_.folder.empty()) return;
    // Going on from the stored id keeps a restart from reusing the id, and so the file names, of
    // an earlier video.
    if (auto last = NSFileManager::stringContentsAtPath(options_.folder + "/last-vid"))
        lastVid_ = JsonValue::integerFromText(*last);
}

std::string VideoPublishing::directFolder() const { return options_.folder + "/direct"; }

void VideoPublishing::registerReplies(ReplyTable& table) {
    table.add("CosUploadVideoPrepare", [this](const ReplyContext& context) { return prepare(context); });
    table.add("UploadVideoFinish", [this](const ReplyContext& context) { return finish(context); });
}

bool VideoPublishing::atDailyLimit(int64_t account, double now) const {
    // The day is part of the key, so no count needs resetting: a new day has no entry yet and is
    // below the limit.
    auto found = publishedPerDay_.find({account, dayOf(now)});
    return found != publishedPerDay_.end() && found->second >= options_.dailyLimit;
}

Json VideoPublishing::prepare(const ReplyContext& context) {
    using namespace PublishingCodes;
    if (context.viewer == 0) return refused(kNotSignedIn, "请先登录");
    if (options_.folder.empty() || !storage_.canSign()) return refused(kUnavailable, "暂时不能上传视频");
    if (atDailyLimit(context.viewer, context.now)) return refused(kDailyLimit, "今天上传的视频已达上限");
    const int64_t videoBytes = ReplyParameters::integer(context.parameters, "video_size");
    const int64_t coverBytes = ReplyParameters::integer(context.parameters, "img_size");
    // The limits themselves still pass: 1 GiB for the video, 10 MiB for the cover. Zero and
    // negative sizes don't.
    if (videoBytes <= 0 || videoBytes > static_cast<int64_t>(UploadProbe::kMaximumVideoBytes) || coverBytes <= 0 ||
        coverBytes > static_cast<int64_t>(UploadProbe::kMaximumCoverBytes))
        return refused(kBadRequest, "视频或封面的大小不对");

    // Sweeps the expired grants of all accounts, so uploads that were never finished don't pile
    // up. erase() returns the next entry, as an erased iterator can't be advanced.
    for (auto grant = grants_.begin(); grant != grants_.end();)
        grant = grant->second.expiry < context.now ? grants_.erase(grant) : std::next(grant);
    const std::string directory = "u" + std::to_string(context.viewer);
    // Video and cover share the stem and differ in bucket and extension.
    const std::string stem = freshObjectStem();
    const StorageNames::ObjectName video{kVideoBucket, directory, stem + ".mp4"};
    const StorageNames::ObjectName cover{kCoverBucket, directory, stem + ".jpg"};
    // The cast drops the fraction of a second. Grants and signatures use this one value, so they
    // run out together.
    const auto expiry = static_cast<int64_t>(context.now + kGrantSeconds);
    grants_[video.key()] = {context.viewer, static_cast<double>(expiry)};
    grants_[cover.key()] = {context.viewer, static_cast<double>(expiry)};
    return DevServerReplies::success({{"appid", ObjectStorage::kAppId},
                                      {"region", ObjectStorage::kRegion},
                                      {"video_auth", storage_.sign(video, videoBytes, expiry)},
                                      {"img_auth", storage_.sign(cover, coverBytes, expiry)},
                                      {"video_name", video.name},
                                      {"img_name", cover.name},
                                      {"video_bucket", video.bucket},
                                      {"img_bucket", cover.bucket},
                                      {"video_dir", video.directory},
                                      {"img_dir", cover.directory}});
}

Json VideoPublishing::finish(const ReplyContext& context) {
    using namespace PublishingCodes;
    if (context.viewer == 0) return refused(kNotSignedIn, "请先登录");
    const std::string& base = context.links.base();
    auto video = ObjectStorage::objectAt(base, text(context.parameters, "video_url"));
    auto cover = ObjectStorage::objectAt(base, text(context.parameters, "img_url"));
    // The bucket test keeps the roles apart: a cover's address sent as "video_url" is refused
    // here.
    if (!video || !cover || video->bucket != kVideoBucket || cover->bucket != kCoverBucket)
        return refused(kBadRequest, "视频或封面的存储地址不对");
    // The same report again (its reply was lost) answers the same video.
    if (auto published = publishedObjects_.find(video->key()); published != publishedObjects_.end()) {
        // Must come before the grant check, since the first success erased the grants and a repeat
        // would be refused there. If the video is gone or belongs to another account, the request
        // goes on to that check.
        const CatalogueVideo* known = context.catalogue.video(published->second);
        if (known && known->uploader == context.viewer) return DevServerReplies::success(context.json().video(*known));
    }
    auto grantedHere = [&](const StorageNames::ObjectName& object) {
        // Only an object prepare() named for this same account counts; a grant of another account
        // is treated as none.
        auto grant = grants_.find(object.key());
        return grant != grants_.end() && grant->second.account == context.viewer;
    };
    if (!grantedHere(*video) || !grantedHere(*cover)) return refused(kBadRequest, "这不是本账号要上传的文件");
    if (!storage_.exists(*video) || !storage_.exists(*cover)) return refused(kBadRequest, "视频或封面还没有上传");
    // prepare() checked this too, but an account can hold several grants at once. With a limit of
    // 5, 4 videos published and two uploads prepared, the first finish makes it 5 and the second
    // is refused.
    if (atDailyLimit(context.viewer, context.now)) return refused(kDailyLimit, "今天上传的视频已达上限");
    const std::string videoPath = storage_.pathOf(*video);
    const std::string coverPath = storage_.pathOf(*cover);
    // Shows that the stored files are the ones the client meant to send. Its digests may come in
    // upper case, so they are lowercased before the comparison.
    if (Digest::sha1HexOfFile(videoPath) != asciiLowercased(text(context.parameters, "video_sha")) ||
        Digest::sha1HexOfFile(coverPath) != asciiLowercased(text(context.parameters, "img_sha")))
        return refused(kDigestMismatch, "文件校验不符");
    Placement chosen = placement(context);
    if (!chosen.refusal.is_null()) return chosen.refusal;
    // A cover that is no picture settles the matter, and the video isn't probed at all.
    auto upload = UploadProbe::isPicture(coverPath) ? UploadProbe::video(videoPath, coverPath) : std::nullopt;
    if (!upload) return refused(kRefusedContent, "视频内容不符合要求");

    // The id is taken only after the last check, so a refused report uses none up. The grants are
    // still there after a refusal, and the client can report again without a new prepare.
    Json reply = publish(context, chosen, std::move(*upload), nextVid());
    // Relies on the reply carrying the new video's id under "data"; this entry is what lets a
    // repeated report find the video.
    publishedObjects_[video->key()] = JsonValue::integerValue(reply["data"]["vid"]);
    grants_.erase(video->key());
    grants_.erase(cover->key());
    return reply;
}

Json VideoPublishing::publishDirect(const ReplyContext& context, bool weMediaPath, IncomingFile* video,
                                    IncomingFile* cover) {
    using namespace PublishingCodes;
    if (context.viewer == 0) return refused(kNotSignedIn, "请先登录");
    if (weMediaPath && !isWeMedia_(context.viewer)) return refused(kBadRequest, "不是自媒体账号");
    if (options_.folder.empty()) return refused(kUnavailable, "暂时不能上传视频");
    // Files that are absent, empty or failed are turned away before their temporary paths are used
    // below.
    if (!video || !cover || video->size() == 0 || cover->size() == 0 || video->failed() || cover->failed())
        return refused(kBadRequest, "缺少视频或封面");
    if (atDailyLimit(context.viewer, context.now)) return refused(kDailyLimit, "今天上传的视频已达上限");
    Placement chosen = placement(context);
    if (!chosen.refusal.is_null()) return chosen.refusal;
    auto upload = UploadProbe::isPicture(cover->temporaryPath())
                      ? UploadProbe::video(video->temporaryPath(), cover->temporaryPath())
                      : std::nullopt;
    if (!upload) return refused(kRefusedContent, "视频内容不符合要求");

    // Named after the video they become.
    const int64_t vid = nextVid();
    const std::string stem = directFolder() + "/" + std::to_string(vid);
    // The cover is tried only once the video has been kept.
    if (video->keepAs(stem + ".mp4", true) != IncomingFile::Kept::Kept ||
        cover->keepAs(stem + ".jpg", true) != IncomingFile::Kept::Kept) {
        // When it was the cover that failed, the video is already in place and would be left
        // without a catalogue entry.
        NSFileManager::removeItemAtPath(stem + ".mp4");
        return refused(kUnavailable, "视频保存失败");
    }
    // The probe noted the temporary paths; the catalogue needs those of the kept files.
    upload->videoFile = stem + ".mp4";
    upload->coverFile = stem + ".jpg";
    return publish(context, chosen, std::move(*upload), vid);
}

Json VideoPublishing::saved() const { return {{"objects", publishedObjects_}}; }

void VideoPublishing::restore(const Json& saved) {
    const Json& objects = JsonValue::member(saved, "objects");
    // A state above the limit is ignored as a whole, not cut down to size.
    if (!objects.is_object() || objects.size() > kMostSavedObjects) return;
    for (const auto& [key, vid] : objects.items())
        if (JsonValue::integerValue(vid) > 0) publishedObjects_[key] = JsonValue::integerValue(vid);
}

// Decides where the video belongs. A "programid" counts only for an account that passes
// isWeMedia_; for others it is ignored, not refused, and "vtid" must name a known category. On
// success `refusal` is null and just one of category and programme is set, which callers test
// before going on.
VideoPublishing::Placement VideoPublishing::placement(const ReplyContext& context) const {
    const Json& parameters = context.parameters;
    if (text(parameters, "title").size() > kMaximumTextBytes || text(parameters, "desc").size() > kMaximumTextBytes)
        return {refused(PublishingCodes::kBadRequest, "标题或描述太长")};
    const int64_t programme = ReplyParameters::integer(parameters, "programid");
    if (programme > 0 && isWeMedia_(context.viewer)) return {nullptr, 0, programme};
    const int64_t category = ReplyParameters::integer(parameters, "vtid");
    if (category > 0 && context.catalogue.category(category)) return {nullptr, category, 0};
    return {refused(PublishingCodes::kBadRequest, "请选择视频的分类")};
}

int64_t VideoPublishing::nextVid() {
    // Without a stored id the count starts at kFirstVid, and a stored one below that is lifted to
    // it; otherwise it rises by one.
    lastVid_ = std::max(lastVid_ + 1, kFirstVid);
    // A failed write only warns: the video is still published, and the id keeps rising in memory
    // for this run.
    if (!NSFileManager::writeAtomically(options_.folder + "/last-vid", std::to_string(lastVid_)))
        Log::warning("cannot keep the last published video id in {}", options_.folder);
    return lastVid_;
}

// The last step of both ways. It refuses nothing, so callers must have finished their checks and
// have the files in their final place.
Json VideoPublishing::publish(const ReplyContext& context, const Placement& placement, CatalogueUpload upload,
                              int64_t vid) {
    CatalogueVideo video;
    video.vid = vid;
    video.description = text(context.parameters, "desc");
    video.title = text(context.parameters, "title");
    // A video without a title shows its description instead; with neither, the title stays empty.
    if (video.title.empty()) video.title = video.description;
    video.uploader = context.viewer;
    video.category = placement.category;
    video.programme = placement.programme;
    video.time = static_cast<int64_t>(context.now);
    video.isPrivate = ReplyParameters::integer(context.parameters, "private") != 0;
    video.upload = std::move(upload);
    // `video` is moved from here, so the log and the reply use the entry the catalogue returned.
    const CatalogueVideo& added = context.catalogue.addVideo(std::move(video));
    // A missing entry starts at zero, so the first video of a day makes it 1. This is the count
    // atDailyLimit() compares with the limit.
    ++publishedPerDay_[{context.viewer, dayOf(context.now)}];
    Log::info("account {} published video {} ({} bytes, {} s)", added.uploader, added.vid, added.upload->bytes,
              added.upload->shape.seconds);
    return DevServerReplies::success(context.json().video(added));
}

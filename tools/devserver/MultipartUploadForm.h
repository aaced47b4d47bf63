#pragma once
// The body of a direct upload ("/UploadVideo", "/UploadWemediaVideo"): a
// multipart form of text fields and the file parts "video" and "img",
// read as it arrives. Fields are kept as texts; the two parts are written
// to files in a folder (never held in memory). Everything has a bound: the
// body, each part, each field and the number of fields; other file parts
// are read and thrown away. A part named twice, a bound passed or a body
// that breaks off fails the read, and nothing of it is kept.
#include <cstdint>
#include <memory>
#include <string>

#include "IncomingFile.h"
#include "Json.h"
#include "UploadProbe.h"

namespace httplib {
class ContentReader;
struct Request;
}  // namespace httplib

class MultipartUploadForm {
public:
    // Room for the largest video and cover and the fields.
    static constexpr std::uint64_t kMaximumBodyBytes =
        UploadProbe::kMaximumVideoBytes + UploadProbe::kMaximumCoverBytes + (4 << 20);
    static constexpr std::size_t kMaximumFieldBytes = 64 * 1024;
    static constexpr std::size_t kMaximumFields = 64;

    // `folder`: where the parts are written.
    explicit MultipartUploadForm(std::string folder) : folder_(std::move(folder)) {}

    // False when the request is no multipart form, or its body is refused
    // as above.
    bool read(const httplib::Request& request, const httplib::ContentReader& contentReader);
    // Reads a form within the same bounds and keeps nothing of it.
    static bool discard(const httplib::Request& request, const httplib::ContentReader& contentReader);

    // The text fields by name (the query's too, the form's winning).
    const Json& fields() const { return fields_; }
    // The parts, or null when the form had none of that name.
    IncomingFile* video() const { return video_.get(); }
    IncomingFile* cover() const { return cover_.get(); }

private:
    enum class Part { Field, Video, Cover, Ignored };
    bool beginPart(const std::string& name, bool isFile);
    bool take(const char* data, std::size_t length);

    std::string folder_;
    Json fields_ = Json::object();
    std::unique_ptr<IncomingFile> video_;
    std::unique_ptr<IncomingFile> cover_;
    Part part_ = Part::Ignored;
    std::string fieldName_;
    std::string fieldValue_;
    std::uint64_t received_ = 0;
};

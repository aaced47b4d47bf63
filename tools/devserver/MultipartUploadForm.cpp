#include "MultipartUploadForm.h"

#include <httplib.h>

#include "JsonValue.h"

namespace {

bool declaresTooMuch(const httplib::Request& request) {
    return request.has_header("Content-Length") &&
           JsonValue::integerFromText(request.get_header_value("Content-Length")) >
               static_cast<int64_t>(MultipartUploadForm::kMaximumBodyBytes);
}

}  // namespace

bool MultipartUploadForm::discard(const httplib::Request& request, const httplib::ContentReader& contentReader) {
    if (!request.is_multipart_form_data() || declaresTooMuch(request)) return false;
    std::uint64_t received = 0;
    return contentReader([](const httplib::MultipartFormData&) { return true; },
                         [&received](const char*, std::size_t length) {
                             received += length;
                             return received <= kMaximumBodyBytes;
                         });
}

bool MultipartUploadForm::read(const httplib::Request& request, const httplib::ContentReader& contentReader) {
    for (const auto& [name, value] : request.params) fields_[name] = value;
    if (!request.is_multipart_form_data() || declaresTooMuch(request)) return false;
    const bool whole = contentReader(
        [this](const httplib::MultipartFormData& header) {
            // The field before this part is complete.
            if (part_ == Part::Field) fields_[fieldName_] = fieldValue_;
            return beginPart(header.name, !header.filename.empty());
        },
        [this](const char* data, std::size_t length) { return take(data, length); });
    if (part_ == Part::Field) fields_[fieldName_] = fieldValue_;
    part_ = Part::Ignored;
    const bool complete = whole && (!video_ || !video_->failed()) && (!cover_ || !cover_->failed());
    if (!complete) {
        video_.reset();
        cover_.reset();
    }
    return complete;
}

bool MultipartUploadForm::beginPart(const std::string& name, bool isFile) {
    if (!isFile) {
        if (fields_.size() >= kMaximumFields) return false;
        part_ = Part::Field;
        fieldName_ = name;
        fieldValue_.clear();
        return true;
    }
    std::unique_ptr<IncomingFile>* file = name == "video" ? &video_ : name == "img" ? &cover_ : nullptr;
    if (!file) {
        part_ = Part::Ignored;
        return true;
    }
    if (*file) return false;  // the same part twice
    *file = std::make_unique<IncomingFile>(folder_);
    part_ = file == &video_ ? Part::Video : Part::Cover;
    return !(*file)->failed();
}

bool MultipartUploadForm::take(const char* data, std::size_t length) {
    received_ += length;
    if (received_ > kMaximumBodyBytes) return false;
    switch (part_) {
        case Part::Field:
            if (fieldValue_.size() + length > kMaximumFieldBytes) return false;
            fieldValue_.append(data, length);
            return true;
        case Part::Video:
            return video_->size() + length <= UploadProbe::kMaximumVideoBytes && video_->write(std::string_view(data, length));
        case Part::Cover:
            return cover_->size() + length <= UploadProbe::kMaximumCoverBytes && cover_->write(std::string_view(data, length));
        case Part::Ignored: return true;
    }
    return false;
}

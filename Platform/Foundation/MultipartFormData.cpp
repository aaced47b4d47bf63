/*
 * Builds a multipart/form-data body step by step: an append call writes a delimiter line and
 * headers, then the content, then the line break that must stand before the next delimiter.
 * Everything gathers in one body in call order. The closing delimiter goes only into the copy that
 * body() returns, so more parts can be appended afterwards and a later copy is again complete.
 */
#include "MultipartFormData.h"

#include <filesystem>
#include <random>

#include "NSURL.h"
#include "URLError.h"

namespace {

std::string randomBoundary() {
    // One generator per thread, seeded once, so forms made on several threads at the same time
    // need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string boundary = "Boundary+";
    for (int i = 0; i < 16; ++i) boundary += hex[random() % 16];
    return boundary;
}

// A name inside the quotes of a Content-Disposition field: quotes and line
// breaks are escaped so that a name can never end the field early.
std::string quoted(const std::string& text) {
    // For example, the name a"b comes out as "a%22b", the outer quotes included.
    std::string result = "\"";
    for (char c : text) {
        if (c == '"') result += "%22";
        else if (c == '\r') result += "%0D";
        else if (c == '\n') result += "%0A";
        else result += c;
    }
    return result + "\"";
}

}  // namespace

MultipartFormData::MultipartFormData() : boundary_(randomBoundary()) {}

MultipartFormData::MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

std::string MultipartFormData::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

void MultipartFormData::appendHead(const std::string& name, const std::string* fileName, const std::string* mimeType) {
    std::string head = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + quoted(name);
    if (fileName) head += "; filename=" + quoted(*fileName);
    head += "\r\n";
    if (mimeType) head += "Content-Type: " + *mimeType + "\r\n";
    // This second line break makes the blank line that ends the headers, so the content must be
    // appended straight after it.
    parts_.append(head + "\r\n");
}

void MultipartFormData::appendField(const std::string& name, const std::string& value) {
    appendHead(name, nullptr, nullptr);
    parts_.append(value + "\r\n");
}

bool MultipartFormData::appendFile(const std::string& path, const std::string& name, const std::string& fileName,
                                   const std::string& mimeType) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    // The size is read before anything is appended, so a file that fails here leaves no
    // half-written part. Later failures do not replace the first error.
    if (error) {
        if (!firstError_)
            firstError_ = URLError::make(URLErrorKind::CannotReadFile, NSURL::fileURLWithPath(path).absoluteString());
        return false;
    }
    appendHead(name, &fileName, &mimeType);
    parts_.appendFile(path, size);
    parts_.append("\r\n");
    return true;
}

void MultipartFormData::appendData(std::string bytes, const std::string& name, const std::string& fileName,
                                   const std::string& mimeType) {
    appendHead(name, &fileName, &mimeType);
    parts_.append(std::move(bytes));
    parts_.append("\r\n");
}

HTTPBody MultipartFormData::body() const {
    HTTPBody body = parts_;
    body.append("--" + boundary_ + "--\r\n");
    return body;
}

#pragma once
// A multipart/form-data body: text fields and file parts, in the order
// appended, each with its field name; file parts also carry a file name and
// a MIME type. File parts made from a path are read from disk while the body
// is sent.
#include <cstdint>
#include <memory>
#include <string>

#include "HTTPBody.h"
#include "NSError.h"

class MultipartFormData {
public:
    // A random boundary.
    MultipartFormData();
    explicit MultipartFormData(std::string boundary);

    void appendField(const std::string& name, const std::string& value);
    // False when the file cannot be read now; the form then remembers the
    // error (firstError) and the request that carries it is not sent.
    bool appendFile(const std::string& path, const std::string& name, const std::string& fileName,
                    const std::string& mimeType);
    void appendData(std::string bytes, const std::string& name, const std::string& fileName,
                    const std::string& mimeType);

    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=..."
    std::string contentType() const;
    // The parts and the closing delimiter.
    HTTPBody body() const;
    const std::shared_ptr<NSError>& firstError() const { return firstError_; }

private:
    void appendHead(const std::string& name, const std::string* fileName, const std::string* mimeType);

    std::string boundary_;
    HTTPBody parts_;
    std::shared_ptr<NSError> firstError_;
};

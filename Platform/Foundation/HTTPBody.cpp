/*
 * Keeps a body as an ordered list of memory and file pieces and hands it out through a reader that
 * walks that list. The length is the sum of what the pieces announce, so files are opened only
 * when the reader gets to them. The reader holds at most one open file and closes it before moving
 * on.
 */
#include "HTTPBody.h"

#include <algorithm>

HTTPBody::HTTPBody(std::string bytes) {
    append(std::move(bytes));
}

void HTTPBody::append(std::string bytes) {
    if (bytes.empty()) return;
    // Neighbouring memory pieces are merged into one; bytes that follow a file start a new piece,
    // which keeps the order.
    if (!pieces_.empty() && pieces_.back().filePath.empty()) pieces_.back().bytes += bytes;
    else pieces_.push_back({std::move(bytes), {}, 0});
}

void HTTPBody::appendFile(std::string path, std::uint64_t length) {
    pieces_.push_back({{}, std::move(path), length});
}

std::uint64_t HTTPBody::length() const {
    std::uint64_t total = 0;
    for (const auto& piece : pieces_) total += piece.length();
    return total;
}

bool HTTPBody::hasFiles() const {
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return !p.filePath.empty(); });
}

std::optional<std::string> HTTPBody::readAll() const {
    if (!hasFiles()) {
        std::string all;
        for (const auto& piece : pieces_) all += piece.bytes;
        return all;
    }
    std::string all(length(), '\0');
    Reader reader(*this);
    std::size_t filled = 0;
    while (filled < all.size()) {
        std::size_t got = reader.read(all.data() + filled, all.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    // Either the announced length is filled completely or nothing is answered, so a partial body
    // is never returned.
    if (reader.failed() || filled != all.size()) return std::nullopt;
    return all;
}

HTTPBody::Reader::~Reader() {
    if (file_) std::fclose(file_);
}

void HTTPBody::Reader::rewind() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    piece_ = 0;
    offset_ = 0;
    failed_ = false;
}

std::size_t HTTPBody::Reader::read(char* buffer, std::size_t size) {
    while (!failed_ && piece_ < body_.pieces_.size()) {
        const Piece& piece = body_.pieces_[piece_];
        std::uint64_t remaining = piece.length() - offset_;
        // Also steps over pieces of length zero, so a file announced as empty is not opened.
        if (remaining == 0) {
            if (file_) std::fclose(file_);
            file_ = nullptr;
            ++piece_;
            offset_ = 0;
            continue;
        }
        // Bounded by the announced length, so a file that has grown is cut there and the total
        // still matches length(). A call never crosses into the next piece, so short counts are
        // normal and callers loop.
        std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, size));
        if (piece.filePath.empty()) {
            std::copy_n(piece.bytes.data() + offset_, wanted, buffer);
            offset_ += wanted;
            return wanted;
        }
        if (!file_) file_ = std::fopen(piece.filePath.c_str(), "rb");
        std::size_t got = file_ ? std::fread(buffer, 1, wanted, file_) : 0;
        if (got == 0) {
            failed_ = true;  // missing, unreadable or shorter than announced
            return 0;
        }
        offset_ += got;
        return got;
    }
    return 0;
}

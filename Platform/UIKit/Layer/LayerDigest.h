#pragma once
// A 64-bit digest of what a layer looks like, so that a frame can tell the
// layers that changed since the last one without keeping copies of them.
// Colours count by value, bitmaps by their identity.
#include <cstdint>
#include <cstring>
#include <string>

#include "CGImage.h"
#include "CGPath.h"
#include "Geometry.h"
#include "UIColor.h"

class LayerDigest {
public:
    void addWord(std::uint64_t word) {
        hash_ ^= word;
        hash_ *= 0x100000001B3ull;
        hash_ ^= hash_ >> 29;
    }
    void addDouble(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        addWord(bits);
    }
    void addBool(bool value) { addWord(value ? 1 : 2); }
    void addText(const std::string& text);
    void addPoint(CGPoint point) {
        addDouble(point.x);
        addDouble(point.y);
    }
    void addSize(CGSize size) {
        addDouble(size.width);
        addDouble(size.height);
    }
    void addRect(CGRect rect) {
        addPoint(rect.origin);
        addSize(rect.size);
    }
    void addTransform(const CGAffineTransform& t);
    void addColor(const UIColorPtr& color);
    void addImage(const CGImagePtr& image) { addWord(image ? image->imageId() : 0); }
    void addPath(const CGPath& path);

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

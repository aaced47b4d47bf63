/*
 * Folds text, transforms, colours and paths word by word into one running hash, where order
 * counts, so comparable digests need the same calls in the same order.
 */
#include "LayerDigest.h"

#include "UIImage.h"

void LayerDigest::addText(const std::string& text) {
    // Length goes first because the last word is zero-padded: otherwise "a" and "a" plus a zero
    // byte would add the same word.
    addWord(text.size());
    for (std::size_t at = 0; at < text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
        addWord(word);
    }
}

void LayerDigest::addTransform(const CGAffineTransform& t) {
    for (double part : {t.a, t.b, t.c, t.d, t.tx, t.ty}) addDouble(part);
}

void LayerDigest::addColor(const UIColorPtr& color) {
    if (!color) {
        addWord(0);
        return;
    }
    if (color->model() == UIColor::Model::Pattern) {
        const auto& pattern = color->patternImage();
        // The leading 0, 3 or 4 tells no colour, pattern and components apart.
        addWord(3);
        addImage(pattern ? pattern->cgImage() : nullptr);
        addDouble(pattern ? pattern->scale() : 0);
        return;
    }
    auto c = color->components();
    addWord(4);
    for (double part : {c.red, c.green, c.blue, c.alpha}) addDouble(part);
}

void LayerDigest::addPath(const CGPath& path) {
    addWord(path.elements().size());
    for (const auto& element : path.elements()) {
        addWord(static_cast<std::uint64_t>(element.type));
        for (CGPoint point : element.points) addPoint(point);
    }
}

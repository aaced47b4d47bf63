#include "TextLayoutEngine.h"

#include <cstddef>
#include <mutex>
#include <thread>

#include "FixedTextEngine.h"
#include "NSMutableAttributedString.h"
#include "PangoTextEngine.h"
#include "ProcessMemory.h"
#include "TextLayoutCache.h"

namespace {

// What FreeType allocates opening the regular and bold faces.
constexpr std::size_t kFaceOpeningHeapBytes = 2 << 20;

std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<TextLayoutEngine>& currentEngine() {
    static std::shared_ptr<TextLayoutEngine> engine;
    return engine;
}

// The text with every font scaled by `factor` (text without a font gets the
// default font scaled).
std::shared_ptr<NSAttributedString> scaledFonts(const NSAttributedString& text, double factor) {
    auto scaled = text.mutableCopy();
    text.enumerateAttribute(NSFontAttributeName, {0, text.length()}, [&](const Value& value, NSRange range) {
        auto font = value.objectAs<UIFont>();
        if (!font) font = TextAttributes::defaultFont();
        scaled->addAttribute(NSFontAttributeName, font->fontWithSize(font->pointSize() * factor), range);
    });
    return scaled;
}

// Lays out; with a minimum scale factor, shrinks the fonts until nothing is cut.
std::shared_ptr<TextLayout> fitText(TextLayoutEngine& engine, const NSAttributedString& text,
                                    const TextLayoutOptions& options) {
    auto layout = engine.layout(text, options);
    double minimum = options.minimumScaleFactor;
    if (!layout->isTruncated() || minimum <= 0 || minimum >= 1) return layout;

    // The largest scale (to a hundredth) at which nothing is cut.
    auto fits = [&](double factor) { return engine.layout(*scaledFonts(text, factor), options); };
    auto smallest = fits(minimum);
    smallest->setActualScaleFactor(minimum);
    if (smallest->isTruncated()) return smallest;
    double low = minimum, high = 1;
    std::shared_ptr<TextLayout> best = smallest;
    while (high - low > 0.01) {
        double middle = (low + high) / 2;
        auto candidate = fits(middle);
        if (candidate->isTruncated()) {
            high = middle;
        } else {
            low = middle;
            best = candidate;
            best->setActualScaleFactor(middle);
        }
    }
    return best;
}

}  // namespace

std::shared_ptr<TextLayoutEngine> TextLayoutEngine::current() {
    {
        std::lock_guard lock(engineMutex());
        if (currentEngine()) return currentEngine();
    }
    auto engine = pango();
    std::lock_guard lock(engineMutex());
    if (!currentEngine()) currentEngine() = engine;
    return currentEngine();
}

void TextLayoutEngine::setCurrent(std::shared_ptr<TextLayoutEngine> engine) {
    {
        std::lock_guard lock(engineMutex());
        currentEngine() = std::move(engine);
    }
    TextLayoutCache::clear();
}

std::shared_ptr<TextLayoutEngine> TextLayoutEngine::pango() {
    static std::shared_ptr<TextLayoutEngine> engine = std::make_shared<PangoTextEngine>();
    return engine;
}

void TextLayoutEngine::preparePangoInBackground() {
    // Joined at exit, so the process never ends under a half-built engine.
    struct Preparation {
        std::thread thread;
        ~Preparation() {
            if (thread.joinable()) thread.join();
        }
    };
    static Preparation preparation;
    static std::once_flag started;
    std::call_once(started, [] {
        preparation.thread = std::thread([] {
            // Opening the faces fills some 2 MiB of this thread's own heap:
            // backed in one call rather than a page fault per page.
            ProcessMemory::prefaultHeap(kFaceOpeningHeapBytes);
            std::static_pointer_cast<PangoTextEngine>(pango())->warmUp();
        });
    });
}

std::shared_ptr<TextLayoutEngine> TextLayoutEngine::fixed() {
    static std::shared_ptr<TextLayoutEngine> engine = std::make_shared<FixedTextEngine>();
    return engine;
}

std::shared_ptr<TextLayout> layoutText(const NSAttributedString& text, const TextLayoutOptions& options) {
    auto engine = TextLayoutEngine::current();
    std::string key = TextLayoutCache::keyFor(*engine, text, options);
    if (auto kept = TextLayoutCache::find(key)) return kept;
    auto layout = fitText(*engine, text, options);
    TextLayoutCache::keep(key, layout);
    return layout;
}

TruncationRule truncationRule(const NSAttributedString& text, const TextLayoutOptions& options) {
    TruncationRule rule;
    if (options.lineBreakMode) rule.mode = *options.lineBreakMode;
    else if (auto style = TextAttributes::paragraphStyle(text.attributesAtIndex(0))) rule.mode = style->lineBreakMode;
    bool truncating = rule.mode == NSLineBreakByTruncatingHead || rule.mode == NSLineBreakByTruncatingTail ||
                      rule.mode == NSLineBreakByTruncatingMiddle;
    rule.singleLine = options.width > 0 && options.maximumNumberOfLines == 1 &&
                      (truncating || rule.mode == NSLineBreakByClipping);
    rule.charWrapping = rule.mode == NSLineBreakByCharWrapping;
    rule.ellipsis = truncating || options.truncatesLastVisibleLine;
    if (rule.ellipsis && !truncating) rule.mode = NSLineBreakByTruncatingTail;
    return rule;
}

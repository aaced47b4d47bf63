#include "TextLayoutCache.h"

#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "NSAttributedString.h"
#include "TextLayoutEngine.h"

namespace {

class KeyWriter {
public:
    // Room for `bytes` at once: a key is written in many small pieces.
    explicit KeyWriter(std::size_t bytes) { text_.reserve(bytes); }

    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        text_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void addText(const std::string& text) {
        add(text.size());
        text_ += text;
    }
    void addFont(const UIFont& font) {
        addText(font.familyName());
        add(font.pointSize());
        add(font.weight());
        add(font.isItalic());
    }
    void addColor(const UIColorPtr& color) {
        add(color != nullptr);
        if (!color) return;
        auto c = color->components();
        for (double part : {c.red, c.green, c.blue, c.alpha}) add(part);
    }
    void addStyle(const NSParagraphStylePtr& style) {
        add(style != nullptr);
        if (!style) return;
        add(style->alignment);
        add(style->lineBreakMode);
        for (double value : {style->lineSpacing, style->paragraphSpacing, style->minimumLineHeight,
                             style->maximumLineHeight, style->lineHeightMultiple}) {
            add(value);
        }
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// The attributes the engines read; others (links) are the caller's.
void addAttributes(KeyWriter& key, const NSAttributes& attributes) {
    auto font = TextAttributes::font(attributes);
    key.addFont(font ? *font : *TextAttributes::defaultFont());
    key.addColor(TextAttributes::foregroundColor(attributes));
    key.addColor(TextAttributes::backgroundColor(attributes));
    key.addStyle(TextAttributes::paragraphStyle(attributes));
    for (const char* name : {NSKernAttributeName, NSUnderlineStyleAttributeName, NSStrikethroughStyleAttributeName}) {
        key.add(TextAttributes::number(attributes, name));
    }
    auto attachment = TextAttributes::attachment(attributes);
    // The layout keeps the text (and so the attachment) alive: while it is
    // cached, no other attachment can take this address.
    key.add(reinterpret_cast<std::uintptr_t>(attachment.get()));
    if (attachment) {
        CGRect bounds = attachment->effectiveBounds();
        for (double part : {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height}) key.add(part);
        key.add(attachment->image && attachment->image->cgImage() ? attachment->image->cgImage()->imageId() : 0);
    }
}

class Cache {
public:
    std::shared_ptr<TextLayout> find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->found = true;
        return it->second->layout;
    }

    void keep(const std::string& key, const std::shared_ptr<TextLayout>& layout) {
        std::vector<std::shared_ptr<TextLayout>> dropped;  // let go outside the lock
        {
            std::lock_guard lock(mutex_);
            if (closed_) return;
            auto [slot, added] = index_.try_emplace(key);
            if (!added) return;
            // The index holds the key; the order names it (nodes stay put).
            order_.push_front({&slot->first, layout});
            slot->second = order_.begin();
            byLayout_.emplace(layout.get(), order_.begin());
            while (order_.size() > TextLayoutCache::kCapacity) dropped.push_back(take(std::prev(order_.end())));
        }
    }

    void letGo(const std::shared_ptr<TextLayout>& layout) {
        std::shared_ptr<TextLayout> dropped;  // let go outside the lock (declared first)
        std::lock_guard lock(mutex_);
        auto it = byLayout_.find(layout.get());
        if (it == byLayout_.end() || it->second->found) return;
        dropped = take(it->second);
    }

    void clear() {
        decltype(order_) dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(order_);
        index_.clear();
        byLayout_.clear();
    }

    std::size_t count() {
        std::lock_guard lock(mutex_);
        return order_.size();
    }

    // At exit: the kept layouts go and no more are kept, so the engines they
    // hold (with their font set-up) go with the statics that hold them.
    void close() {
        clear();
        std::lock_guard lock(mutex_);
        closed_ = true;
    }

private:
    struct Entry {
        const std::string* key;  // in the index
        std::shared_ptr<TextLayout> layout;
        bool found = false;  // asked for again since it was kept
    };

    std::mutex mutex_;
    bool closed_ = false;
    // Most recently used first, each with its key in the index.
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    // The same entries by the layout they keep (a layout is kept once).
    std::unordered_map<const TextLayout*, std::list<Entry>::iterator> byLayout_;

    // Removes an entry (under the lock) and hands out its layout, for the
    // caller to let go outside the lock.
    std::shared_ptr<TextLayout> take(std::list<Entry>::iterator entry) {
        std::shared_ptr<TextLayout> layout = std::move(entry->layout);
        byLayout_.erase(layout.get());
        index_.erase(index_.find(*entry->key));  // the key goes with its node
        order_.erase(entry);
        return layout;
    }
};

Cache& cache() {
    static Cache* shared = new Cache;  // lives to the end: text may be laid out while statics go
    // Gone before the engines' statics, which were made before the first
    // layout was kept.
    static struct ClosedAtExit {
        ~ClosedAtExit() { shared->close(); }
    } closedAtExit;
    return *shared;
}

}  // namespace

namespace TextLayoutCache {

std::string keyFor(const TextLayoutEngine& engine, const NSAttributedString& text, const TextLayoutOptions& options) {
    // The options, the text and one run of attributes (most texts have one).
    constexpr std::size_t kOptionBytes = 64, kRunBytes = 160;
    KeyWriter key(kOptionBytes + text.string().size() + kRunBytes);
    key.add(reinterpret_cast<std::uintptr_t>(&engine));
    key.add(options.width);
    key.add(options.height);
    key.add(options.maximumNumberOfLines);
    key.add(options.lineBreakMode.has_value());
    key.add(options.lineBreakMode.value_or(NSLineBreakByWordWrapping));
    key.add(options.truncatesLastVisibleLine);
    key.add(options.minimumScaleFactor);
    key.addText(text.string());
    text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range) {
        key.add(range.length);
        addAttributes(key, attributes);
    });
    return key.take();
}

std::shared_ptr<TextLayout> find(const std::string& key) { return cache().find(key); }
void keep(const std::string& key, const std::shared_ptr<TextLayout>& layout) { cache().keep(key, layout); }
void letGo(const std::shared_ptr<TextLayout>& layout) { cache().letGo(layout); }
void clear() { cache().clear(); }
std::size_t count() { return cache().count(); }

}  // namespace TextLayoutCache

/*
 * Looks at the first bytes to tell a binary property list from a text one, then scans it in place.
 * For a binary list the trailer comes first, because each later read relies on the sizes and
 * positions it gives. Then every object in the table is checked for bounds, zero text units and
 * references outside the table. Last, the containers are walked from the top object to find cycles
 * and excess depth; this walk takes the references as already checked, so the order must stay. A
 * text list is searched for a zero byte and its container tags are counted.
 */
#include "PropertyListCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

// Object kinds by the high half of an object's first byte.
constexpr uint8_t kASCIIText = 0x5;
constexpr uint8_t kUTF16Text = 0x6;
constexpr uint8_t kArray = 0xA;
constexpr uint8_t kSet = 0xC;
constexpr uint8_t kDictionary = 0xD;

// Checks no bounds: the caller makes sure that `at + size` lies inside the bytes and that `size`
// is at most 8, beyond which the high bytes would be shifted out. The cast stops a byte of 0x80 or
// more from being sign-extended over the others. Bytes 01 02 give 1 << 8 | 2 = 258.
uint64_t readBigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The object table of a binary property list, each object's references
// and texts read on demand. Every read stays inside the objects' area.
class BinaryPlist {
public:
    explicit BinaryPlist(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string> refusal(int maximumDepth) {
        if (!readTrailer()) return "binary property list with a broken trailer";
        std::vector<uint64_t> children;
        // Covers objects the top object never reaches as well, so depthRefusal may follow any
        // reference without testing it again.
        for (uint64_t object = 0; object < objectCount_; ++object) {
            auto layout = objectLayout(object);
            if (!layout) return "binary property list object outside the file";
            if (layout->kind == kASCIIText || layout->kind == kUTF16Text) {
                uint64_t unitSize = layout->kind == kUTF16Text ? 2 : 1;
                // Must come before holdsZeroUnit, which reads all units unchecked. Dividing the
                // room avoids the overflow that multiplying a huge length could cause: with 5
                // bytes left, 5 / 2 = 2 UTF-16 units fit and a length of 3 is refused.
                if (layout->length > roomAfter(*layout) / unitSize) return "binary property list object outside the file";
                if (holdsZeroUnit(*layout, unitSize)) return "property-list text holding U+0000";
            }
            // Only the result counts here; the vector is shared by all rounds to reuse its memory.
            if (isContainer(layout->kind) && !references(*layout, children))
                return "binary property list reference outside the file";
        }
        return depthRefusal(maximumDepth);
    }

private:
    struct Layout {
        uint8_t kind = 0;
        uint64_t length = 0;  // elements, bytes or UTF-16 units, by kind
        std::size_t contentAt = 0;
    };

    static bool isContainer(uint8_t kind) { return kind == kArray || kind == kSet || kind == kDictionary; }

    bool readTrailer() {
        // Keeps the unsigned subtraction below from wrapping; the shortest accepted input is 8 +
        // 32 = 40 bytes.
        if (bytes_.size() < kBinaryMagic.size() + kTrailerSize) return false;
        std::size_t trailer = bytes_.size() - kTrailerSize;
        offsetSize_ = static_cast<uint8_t>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<uint8_t>(bytes_[trailer + 7]);
        objectCount_ = readBigEndian(bytes_, trailer + 8, 8);
        topObject_ = readBigEndian(bytes_, trailer + 16, 8);
        uint64_t table = readBigEndian(bytes_, trailer + 24, 8);
        // A size of 0 would divide by zero below and in references(); more than 8 would not fit
        // the 64-bit value.
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) return false;
        // From here on the objects' area is the bytes from the end of the magic up to the table.
        if (table < kBinaryMagic.size() || table > trailer) return false;
        // The whole table must end before the trailer: 100 bytes with 2-byte offsets hold at most
        // 50 objects. With this bound, objectLayout can read the entry of any object below the
        // count.
        if (objectCount_ == 0 || objectCount_ > (trailer - table) / offsetSize_ || topObject_ >= objectCount_)
            return false;
        tableAt_ = static_cast<std::size_t>(table);
        return true;
    }

    // Where an object's content lies; nullopt when it leaves the objects' area.
    std::optional<Layout> objectLayout(uint64_t object) const {
        uint64_t offset = readBigEndian(bytes_, tableAt_ + object * offsetSize_, offsetSize_);
        if (offset < kBinaryMagic.size() || offset >= tableAt_) return std::nullopt;
        auto at = static_cast<std::size_t>(offset);
        uint8_t marker = static_cast<uint8_t>(bytes_[at]);
        Layout layout{static_cast<uint8_t>(marker >> 4), static_cast<uint64_t>(marker & 0xF), at + 1};
        // In kinds below 0x4 and in 0x8 the low half is not a count, so 0xF there announces no
        // separate length. Otherwise a smaller low half is the length itself: 0x5B is a text of 11
        // bytes.
        if (layout.length != 0xF || layout.kind < 0x4 || layout.kind == 0x8) return layout;
        // A long length follows as an integer object of 2^n bytes.
        if (layout.contentAt >= tableAt_) return std::nullopt;
        uint8_t lengthMarker = static_cast<uint8_t>(bytes_[layout.contentAt]);
        // The shift is at most 15, so it is defined, and sizes above 8 are refused next. Traced
        // for 5F 10 14 at `at`: the marker 0x10 gives a 1-byte length, 0x14 makes it 20, and the
        // content starts at `at + 3`.
        std::size_t lengthSize = std::size_t{1} << (lengthMarker & 0xF);
        if (lengthMarker >> 4 != 0x1 || lengthSize > 8 || layout.contentAt + 1 + lengthSize > tableAt_)
            return std::nullopt;
        layout.length = readBigEndian(bytes_, layout.contentAt + 1, lengthSize);
        layout.contentAt += 1 + lengthSize;
        return layout;
    }

    // Cannot wrap, since objectLayout returns no layout whose content starts beyond the table.
    std::size_t roomAfter(const Layout& layout) const { return tableAt_ - layout.contentAt; }

    // Compares whole units, so the UTF-16 unit 00 41 passes although one of its bytes is zero.
    bool holdsZeroUnit(const Layout& layout, uint64_t unitSize) const {
        for (uint64_t unit = 0; unit < layout.length; ++unit)
            if (readBigEndian(bytes_, layout.contentAt + unit * unitSize, unitSize) == 0) return true;
        return false;
    }

    // The objects a container refers to (a dictionary's keys, then its
    // values); false when one lies outside the table.
    bool references(const Layout& layout, std::vector<uint64_t>& into) const {
        into.clear();
        uint64_t count = layout.length;
        if (layout.kind == kDictionary) {
            // Doubling a larger count would wrap to a small number and pass the room check below.
            if (count > UINT64_MAX / 2) return false;
            count *= 2;
        }
        if (count > roomAfter(layout) / referenceSize_) return false;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t child = readBigEndian(bytes_, layout.contentAt + i * referenceSize_, referenceSize_);
            // On this return `into` holds only the children before the bad one.
            if (child >= objectCount_) return false;
            into.push_back(child);
        }
        return true;
    }

    // Walks the containers from the top object without recursion; the
    // stack holds the path, so its length is the nesting depth. Heights of
    // finished containers are kept, so shared ones are walked once.
    std::optional<std::string> depthRefusal(int maximumDepth) {
        enum : uint8_t { kUnseen, kOnPath, kDone };
        // The count was bounded by the table's bytes, so both vectors stay in proportion to the
        // file.
        std::vector<uint8_t> state(objectCount_, kUnseen);
        std::vector<uint32_t> height(objectCount_, 0);
        struct Step {
            uint64_t object;
            std::vector<uint64_t> children;
            std::size_t next = 0;
            uint32_t tallestChild = 0;
        };
        std::vector<Step> path;
        auto enter = [&](uint64_t object) {
            auto layout = objectLayout(object);
            if (!layout || !isContainer(layout->kind)) {
                state[object] = kDone;  // a leaf: height 0
                return;
            }
            Step step{object, {}};
            // The result can be ignored because refusal() has already run the same call on every
            // container.
            references(*layout, step.children);
            state[object] = kOnPath;
            path.push_back(std::move(step));
        };
        enter(topObject_);
        while (!path.empty()) {
            if (path.size() > static_cast<std::size_t>(maximumDepth)) return "property list nested too deeply";
            Step& step = path.back();
            if (step.next < step.children.size()) {
                uint64_t child = step.children[step.next++];
                if (state[child] == kOnPath) return "binary property list that contains itself";
                if (state[child] == kDone) {
                    // A finished container is not entered again, so its height stands in for the
                    // walk: at depth 3, a child of height 2 reaches 5 and is refused when the
                    // maximum is 4.
                    if (path.size() + height[child] > static_cast<std::size_t>(maximumDepth))
                        return "property list nested too deeply";
                    step.tallestChild = std::max(step.tallestChild, height[child]);
                } else {
                    // May push onto the path and move its elements, which leaves `step` dangling;
                    // so `next` was advanced earlier and nothing uses `step` after this call.
                    enter(child);
                }
                continue;
            }
            // Leaves have height 0, so an empty container has 1 and an array holding it has 2.
            uint32_t stepHeight = step.tallestChild + 1;
            state[step.object] = kDone;
            height[step.object] = stepHeight;
            path.pop_back();
            if (!path.empty()) path.back().tallestChild = std::max(path.back().tallestChild, stepHeight);
        }
        return std::nullopt;
    }

    std::string_view bytes_;
    uint8_t offsetSize_ = 0;
    uint8_t referenceSize_ = 0;
    uint64_t objectCount_ = 0;
    uint64_t topObject_ = 0;
    std::size_t tableAt_ = 0;
};

// `at` must not exceed the text's length, or compare() throws; both callers start just after a
// character they have found. The name must be followed by a delimiter, so a longer tag such as
// <arrays> does not count, nor does a name that ends the text.
bool opensContainer(std::string_view text, std::size_t at) {
    for (std::string_view name : {"array", "dict"}) {
        if (text.compare(at, name.size(), name) != 0) continue;
        std::size_t after = at + name.size();
        return after < text.size() && std::string_view("> \t\r\n/").find(text[after]) != std::string_view::npos;
    }
    return false;
}

// Counts open <array> and <dict> elements; tags inside comments count too,
// which can only make the estimate deeper.
std::optional<std::string> xmlRefusal(std::string_view text, int maximumDepth) {
    if (text.find('\0') != std::string_view::npos) return "property-list text holding U+0000";
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '/') {
            // Stopping at 0 keeps stray closing tags from driving the depth negative and hiding
            // real nesting that follows.
            if (opensContainer(text, at + 2) && depth > 0) --depth;
            continue;
        }
        if (!opensContainer(text, at + 1)) continue;
        std::size_t close = text.find('>', at);
        // Without another '>' no later tag can be complete either, so the scan ends.
        if (close == std::string_view::npos) break;
        if (text[close - 1] == '/') continue;  // <array/> is empty
        if (++depth > maximumDepth) return "property list nested too deeply";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PropertyListCheck::refusal(std::string_view bytes, int maximumDepth) {
    if (bytes.starts_with(kBinaryMagic)) return BinaryPlist(bytes).refusal(maximumDepth);
    return xmlRefusal(bytes, maximumDepth);
}

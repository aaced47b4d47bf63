#include "ByteRangeCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

std::int64_t endOf(const std::pair<const std::int64_t, std::string>& run) {
    return run.first + static_cast<std::int64_t>(run.second.size());
}

}  // namespace

std::map<std::int64_t, std::string>::const_iterator ByteRangeCache::runHolding(std::int64_t offset) const {
    auto after = runs_.upper_bound(offset);
    if (after == runs_.begin()) return runs_.end();
    auto run = std::prev(after);
    return offset < endOf(*run) ? run : runs_.end();
}

std::int64_t ByteRangeCache::copy(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) const {
    auto run = runHolding(offset);
    if (run == runs_.end() || size <= 0) return 0;
    std::int64_t count = std::min(size, endOf(*run) - offset);
    std::memcpy(buffer, run->second.data() + (offset - run->first), static_cast<std::size_t>(count));
    return count;
}

std::int64_t ByteRangeCache::runEnd(std::int64_t offset) const {
    auto run = runHolding(offset);
    return run == runs_.end() ? offset : endOf(*run);
}

void ByteRangeCache::append(std::int64_t offset, const char* data, std::size_t size) {
    // Joins the run that ends at or inside the new bytes, keeping its bytes.
    auto after = runs_.upper_bound(offset);
    if (after != runs_.begin()) {
        auto before = std::prev(after);
        if (endOf(*before) >= offset) {
            std::int64_t skip = endOf(*before) - offset;
            if (skip >= static_cast<std::int64_t>(size)) return;
            before->second.append(data + skip, size - static_cast<std::size_t>(skip));
            byteCount_ += static_cast<std::int64_t>(size) - skip;
            offset = before->first;
        } else {
            runs_[offset].assign(data, size);
            byteCount_ += static_cast<std::int64_t>(size);
        }
    } else {
        runs_[offset].assign(data, size);
        byteCount_ += static_cast<std::int64_t>(size);
    }
    // Swallows the runs the new bytes reach, their bytes winning.
    auto run = runs_.find(offset);
    auto next = std::next(run);
    while (next != runs_.end() && next->first <= endOf(*run)) {
        std::int64_t overlap = endOf(*run) - next->first;
        std::int64_t nextSize = static_cast<std::int64_t>(next->second.size());
        if (overlap < nextSize) {
            // The new bytes over the next run's start are dropped in favour of the held ones.
            run->second.resize(static_cast<std::size_t>(next->first - run->first));
            byteCount_ -= overlap;
            run->second += next->second;
        } else {
            // The next run lies wholly inside the new bytes: the held ones win there too.
            std::memcpy(run->second.data() + (next->first - run->first), next->second.data(), next->second.size());
            byteCount_ -= nextSize;
        }
        next = runs_.erase(next);
    }
}

void ByteRangeCache::trim(std::int64_t keepFrom, std::int64_t limit) {
    if (byteCount_ <= limit) return;
    for (auto run = runs_.begin(); run != runs_.end() && run->first < keepFrom;) {
        if (endOf(*run) <= keepFrom) {
            byteCount_ -= static_cast<std::int64_t>(run->second.size());
            run = runs_.erase(run);
            continue;
        }
        // The run being read loses its front only when that is worth a copy
        // of the rest, so trimming costs little per byte however often it runs.
        std::int64_t front = keepFrom - run->first;
        if (front > limit / 4) {
            std::string rest = run->second.substr(static_cast<std::size_t>(front));
            byteCount_ -= front;
            runs_.erase(run);
            runs_[keepFrom] = std::move(rest);
        }
        break;
    }
    while (byteCount_ > limit && !runs_.empty()) {
        auto last = std::prev(runs_.end());
        if (last->first <= keepFrom) break;  // the run being read stays
        byteCount_ -= static_cast<std::int64_t>(last->second.size());
        runs_.erase(last);
    }
}

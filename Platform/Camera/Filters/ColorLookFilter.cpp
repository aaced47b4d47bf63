/*
 * Turns a look's name into a filter that runs each frame through that look's table. createNamed
 * gets the table from tableNamed, which keeps loaded tables in a process-wide map, so filters of
 * the same look share one immutable table. A filter left without a table still works and returns
 * its input.
 */
#include "ColorLookFilter.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "ImageCodec.h"
#include "Log.h"
#include "NSBundle.h"

std::shared_ptr<ColorLookFilter> ColorLookFilter::createNamed(const std::string& lookName) {
    auto filter = createObject<ColorLookFilter>();
    if (!filter) return nullptr;
    filter->name_ = lookName;
    filter->table_ = tableNamed(lookName);
    return filter;
}

std::shared_ptr<const LookTable> ColorLookFilter::tableNamed(const std::string& lookName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const LookTable>> tables;
    // Held through the file read and decoding as well, so two threads asking for the same look
    // load it once; a first load makes requests for other looks wait.
    std::lock_guard lock(mutex);
    auto found = tables.find(lookName);
    if (found != tables.end()) return found->second;

    std::shared_ptr<const LookTable> table;
    std::string path = NSBundle::mainBundle()->pathForResource(lookName + "_table", "png");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (auto image = bytes.empty() ? nullptr : ImageCodec::decode(bytes)) {
        // A picture of the wrong size leaves the table null, and so ends in the same error path as
        // a missing file.
        if (auto read = LookTable::fromImage(*image)) table = std::make_shared<const LookTable>(std::move(*read));
    }
    if (!table) {
        Log::error("the colour look {} has no readable table ({}); it changes nothing", lookName,
                   path.empty() ? "not in the bundle" : path);
        return nullptr;  // asked again next time, in case the file appears
    }
    tables[lookName] = table;
    return table;
}

CGImagePtr ColorLookFilter::renderFrame(const std::vector<CGImagePtr>& inputs) {
    const CGImagePtr& input = inputs.front();
    if (!table_) return input;
    FramePixels source = pixelsOf(*input);
    return makeFrameImage(source.width, source.height,
                          [&](std::uint8_t* pixels, int bytesPerRow) { table_->apply(source, pixels, bytesPerRow); });
}

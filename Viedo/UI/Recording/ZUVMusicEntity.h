#pragma once
// One background song of the music picker, or its no-music entry
// "无背景音乐" (downloaded, no file). Downloaded songs are kept across
// launches in the "musicCache" list by keyed coding, so the class is
// registered by name (registerViedoClasses). The file URL is the one of
// the install that saved it: re-base it with NSURL_AppUrl::appUrl before
// opening it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NSCoding.h"
#include "NSObject.h"
#include "NSURL.h"
#include "Value.h"

class ZUVMusicEntity : public NSObject, public NSCoding {
public:
    static constexpr const char* kNonMusicName = "无背景音乐";

    static std::shared_ptr<ZUVMusicEntity> create() { return createObject<ZUVMusicEntity>(); }

    bool downloaded = false;
    bool musicSelected = false;
    bool playing = false;
    bool fresh = false;
    std::string name;
    std::string time;
    std::optional<NSURL> fileUrl;
    std::optional<NSURL> netUrl;
    double ratio = 0;

    bool isNonMusic() const { return name == kNonMusicName; }
    // The saved file re-based onto this install's folders; none without a
    // file or when it lies outside the app's folders.
    std::optional<NSURL> appFileUrl() const;

    // The archived keys, in declaration order.
    static const std::vector<std::string>& propertyOfSelf();
    // The address and class, then one "key: value" line per key.
    std::string description() const;

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

    // The songs of a stored list value: a value that is no list of songs is
    // damaged and gives an empty list.
    static std::vector<std::shared_ptr<ZUVMusicEntity>> musicListFromValue(const Value& stored);
    // The song address of a server text: escaped where it needs it (a text
    // already holding "%" escapes is taken as it is); none unless http(s).
    static std::optional<NSURL> songURL(const std::string& text);
};

using ZUVMusicEntityPtr = std::shared_ptr<ZUVMusicEntity>;

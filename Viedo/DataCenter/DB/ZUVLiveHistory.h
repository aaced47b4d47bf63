#pragma once
// One row of the play history: a watched video (type 0) or an entered live
// room (type 1). The play-history page attaches the full record afterwards
// and keeps its cell layout here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSObject.h"

class ZUVViedoInfo;
class ZUVLiveInfo;

enum ZUVLiveHistoryType : int32_t {
    ZUVLiveHistoryTypeVideo = 0,
    ZUVLiveHistoryTypeLive = 1,
};

class ZUVLiveHistory : public NSObject {
public:
    static std::shared_ptr<ZUVLiveHistory> create() { return createObject<ZUVLiveHistory>(); }

    // The stored texts of a live room, or, where a stored one is null-like
    // (videos store none, rows from the old table store ""), the attached
    // live record's; none when no live record is attached.
    std::optional<std::string> nickname() const;
    std::optional<std::string> avatar() const;
    std::optional<std::string> imageCover() const;
    std::optional<std::string> desc() const;
    void setNickname(std::optional<std::string> text) { nickname_ = std::move(text); }
    void setAvatar(std::optional<std::string> text) { avatar_ = std::move(text); }
    void setImageCover(std::optional<std::string> text) { imageCover_ = std::move(text); }
    void setDesc(std::optional<std::string> text) { desc_ = std::move(text); }

    int64_t vid = 0;  // video id, or the anchor's partner id for a live room
    int32_t type = ZUVLiveHistoryTypeVideo;
    uint64_t online = 0;  // viewers when the room was entered
    std::shared_ptr<ZUVViedoInfo> infoVideo;
    std::shared_ptr<ZUVLiveInfo> infoLive;

    // Cell layout cached by the play-history page.
    double heightRealForCell = 0;
    std::string textShowDesc;
    double heightRealForDesc = 0;
    double heightRealForImage = 0;

private:
    std::optional<std::string> nickname_;
    std::optional<std::string> avatar_;
    std::optional<std::string> imageCover_;
    std::optional<std::string> desc_;
};

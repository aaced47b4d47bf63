#pragma once
// The rows of the two inline-play lists (the topic page and the tag list):
// video rows (ZUVFollowViedoCell) and feed ad rows (ZUVFollowVideoAdinfoCell)
// in one section of the page's table. This object binds the rows to their
// records, answers every row control (play, like, favour, follow, share,
// gift, uploader, ad close), opens rows, plays a row inline for the page,
// and removes a deleted video. The page keeps the list and the table; it
// forwards its table callbacks for the rows' section here. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "NSObject.h"
#include "UITableView.h"
#include "Value.h"

class UIPlayerViewController;
class ZUVAdInfo;
class ZUVFollowViedoCell;
class ZUVViedoInfo;

// What differs between the pages that show these rows.
struct ZUVVideoListRowsStyle {
    int64_t section = 0;
    // The page code of the play event's position.
    std::string playPageCode;
    // The play event's route joins the page's route before the position;
    // else the route is the position itself.
    bool playRouteJoinsPageRoute = false;
    // Inline play only while the page is the top of its navigation stack.
    bool playOnlyOnTop = false;
    // The uploader strip of one's own video shows its private mark.
    bool markOwnPrivateVideos = false;
    // The row of the list's first record (rows above it belong to the page,
    // a section's title row for instance).
    int64_t firstRow = 0;
};

class ZUVVideoListRows : public NSObject {
public:
    // The page's list, or null once the page is gone.
    using RowsAccess = std::function<Value::List*()>;

    static constexpr int64_t kPlayRowCodeBase = 501;
    static constexpr int64_t kPlayPositionSuffix = 103;
    static constexpr const char* kPaidShareRefusedText = "付费视频不支持分享~";

    static std::shared_ptr<ZUVVideoListRows> create(const std::shared_ptr<UIPlayerViewController>& page,
                                                    RowsAccess rows, ZUVVideoListRowsStyle style);

    using OpenVideo = std::function<void(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video)>;
    // When set, the page opens a tapped video itself (a row selection, or
    // the play button of a video that cannot play in the row).
    void setOpenVideo(OpenVideo block) { openVideo_ = std::move(block); }

    // Registers the video and ad row classes under their identifiers.
    static void registerCells(UITableView& tableView);

    int64_t numberOfRows() const;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath);
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath);
    // An ad opens its target, a video the play screen.
    void didSelectRowAtIndexPath(NSIndexPath indexPath);

    // The page's inline-play hook.
    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay);

    // Row controls; each sender carries its row's index path.
    void clcikCellViedoPlay(const NSObjectPtr& sender);
    void clickLikeViedo(const NSObjectPtr& sender);
    void clickLoveViedo(const NSObjectPtr& sender);
    void buttonAddFollowClick(const NSObjectPtr& sender);
    void buttonShareClick(const NSObjectPtr& sender);
    void buttonRewardClick(const NSObjectPtr& sender);
    void gotoScanPerson(const std::shared_ptr<ZUVViedoInfo>& video);
    void closeShowAdinfo(const std::shared_ptr<ZUVAdInfo>& adinfo);
    // The first video with the id leaves the list; the table reloads.
    // Answers whether a video left.
    bool deleteVideoByVid(int64_t vid);

    // The record of a row of the rows' section, if any.
    NSObjectPtr recordAt(NSIndexPath indexPath) const;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void configureViedoCell(const std::shared_ptr<ZUVFollowViedoCell>& cell, NSIndexPath indexPath,
                            const std::shared_ptr<ZUVViedoInfo>& video);
    void openVideo(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video);
    std::shared_ptr<ZUVFollowViedoCell> visibleVideoRow(NSIndexPath indexPath) const;
    std::function<void()> redrawRow(NSIndexPath indexPath, int64_t type);
    void sendPlayEvent(const std::shared_ptr<ZUVViedoInfo>& video, int64_t row);

    std::weak_ptr<UIPlayerViewController> page_;
    std::weak_ptr<UITableView> tableView_;
    RowsAccess rows_;
    ZUVVideoListRowsStyle style_;
    OpenVideo openVideo_;
};

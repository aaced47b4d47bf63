#pragma once
// A plain table of video rows, wired the way every list that owns these
// rows wires them: the row's index path on its controls, the one-tap
// favour, like and follow (favour and follow after sign-in) with the
// row's redraw after a failure, the follow buttons by the viewer, the
// share panel and the uploader's centre from the avatar. The
// host hears a tap on a row's cover. The host sizes the table; `contentHeight`
// gives the height all rows need.
#include <functional>
#include <memory>
#include <vector>

#include "NSIndexPath.h"
#include "NSObject.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVViedoInfo;
class ZUVFollowViedoCell;

class ZUVFollowViedoTable : public NSObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    using BlockSelectVideo = std::function<void(const std::shared_ptr<ZUVViedoInfo>& video)>;

    static std::shared_ptr<ZUVFollowViedoTable> create() { return createObject<ZUVFollowViedoTable>(); }
    bool init() override;

    void setVideos(std::vector<std::shared_ptr<ZUVViedoInfo>> videos);
    const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos() const { return videos_; }
    void setBlockSelectVideo(BlockSelectVideo block) { blockSelectVideo_ = std::move(block); }

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The sum of the rows' heights.
    double contentHeight();
    // The row in view at `indexPath`, else null.
    std::shared_ptr<ZUVFollowViedoCell> rowAt(NSIndexPath indexPath) const;

    // Control actions; each sender carries its row's index path.
    void clickPlay(const NSObjectPtr& sender);
    void clickLike(const NSObjectPtr& sender);
    void clickFollow(const NSObjectPtr& sender);
    void clickFavor(NSIndexPath indexPath);
    // The share panel for the row's video.
    void clickShare(const NSObjectPtr& sender);
    // The avatar's tap: the uploader's centre.
    void openPerson(const std::shared_ptr<ZUVViedoInfo>& video);

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // The row's redraw after a failed request, found again by its index path.
    std::function<void()> redrawRow(NSIndexPath indexPath, int64_t type);
    std::shared_ptr<ZUVViedoInfo> videoAt(NSIndexPath indexPath) const;

    std::vector<std::shared_ptr<ZUVViedoInfo>> videos_;
    BlockSelectVideo blockSelectVideo_;
    std::shared_ptr<UITableView> tableView_;
};

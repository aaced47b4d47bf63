#pragma once
// What a suggested-user row tells the page that lists it.
#include <memory>
#include <vector>

class ZUVNewestPersonInfo;
class ZUVViedoInfo;

class ZUVNewestPersonVideoCellDelegate {
public:
    virtual ~ZUVNewestPersonVideoCellDelegate() = default;

    // The avatar or the name was tapped.
    virtual void newestPersonVideoCellClickPerson(const std::shared_ptr<ZUVNewestPersonInfo>& info) { (void)info; }
    virtual bool implementsNewestPersonVideoCellClickPerson() const { return false; }
    // A video of the strip was tapped: the person, their videos, the video.
    virtual void newestPersonVideoCollectionCellInfo(const std::shared_ptr<ZUVNewestPersonInfo>& info,
                                                     const std::vector<std::shared_ptr<ZUVViedoInfo>>& items,
                                                     const std::shared_ptr<ZUVViedoInfo>& itemSelect) {
        (void)info;
        (void)items;
        (void)itemSelect;
    }
    virtual bool implementsNewestPersonVideoCollectionCellInfo() const { return false; }
};

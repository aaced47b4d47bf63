#pragma once
// The picks of the today's picks screen and the requests behind it: the
// list of up to 30 picks, and the heart of a card.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "NSIndexPath.h"
#include "NSObject.h"

class ZUVViedoInfo;
class ZUVTodayFeaturesCollectionViewCell;

class ZUVTodayFeaturesViewModel : public NSObject {
public:
    static std::shared_ptr<ZUVTodayFeaturesViewModel> create() { return createObject<ZUVTodayFeaturesViewModel>(); }

    using VideoList = std::vector<std::shared_ptr<ZUVViedoInfo>>;
    // "GetTodayRecommend" from 0, 30 of them; a completed exchange (also a
    // refused one, which leaves the list empty) replaces videoInfoList and
    // runs `completion(true)`; a transport failure logs the error, keeps the
    // list and runs `completion(false)`.
    void getVideoInfoList(std::function<void(bool exchanged)> completion);

    // Operation 0 (the heart) sends "VideoUnFavor" for a favoured record,
    // else "VideoFavor". Only a completed exchange the server accepted
    // changes the record (flag and count) and posts
    // "KeyNotification_CountFavor"; `completion` then hears the card's index
    // path and whether the change was made. Other operations, a card without
    // record or a heart already in flight send nothing and run no completion.
    using UserActionCompletion = std::function<void(NSIndexPath indexPath, bool succeeded)>;
    void handleUserAction(uint64_t operation, const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell,
                          UserActionCompletion completion);

    VideoList videoInfoList;
};

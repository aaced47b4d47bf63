#pragma once
// How the row lists (topic page, tag list) keep their video records in step
// with favours, comments, follows and shares made on other screens. Each
// rule reads the notification's user info, changes the matching videos of
// `rows` (videos and ads in display order) and says whether anything
// changed. A missing user info entry or an id of 0 or less changes
// nothing. The records are shared with other screens, so the callers run
// these on the main queue, where every other change of the lists happens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "NSNotificationCenter.h"
#include "NSObject.h"
#include "Value.h"

namespace ZUVVideoRowsSync {

inline constexpr const char* kCountFavorNotification = "KeyNotification_CountFavor";
inline constexpr const char* kCountCommentNotification = "KeyNotification_CountComment";
inline constexpr const char* kFollowUnFollowNotification = "KeyNotification_FollowUnFollow";
inline constexpr const char* kShareVideoSuccessNotification = "KeyNotification_ShareVideoSuccess";

// Observes the four notifications above for `page`, which answers them as
// "changeFavorStatusNumber:", "changeDiscussNumber:",
// "changeFollowStatusNotification:" and "notification_ShareVideoSuccess:".
void addRowObservers(const NSObjectPtr& page);
// Ends what addRowObservers began; for the page's destructor.
void removeRowObservers(const void* page);

// How many of `rows` are videos (ads are not): where the next page starts.
int64_t videoCount(const Value::List& rows);

// Runs `block` now on the main thread, else queues it there: the
// notifications may be posted from any thread.
void onMainQueue(std::function<void()> block);

// Hands a page's notification to `change` of its list's `model` on the
// main queue; a sender that is no notification changes nothing.
template <class Model>
void forwardToModel(const NSObjectPtr& sender, const std::shared_ptr<Model>& model,
                    void (Model::*change)(const NSNotification& notification)) {
    if (auto note = std::dynamic_pointer_cast<NSNotification>(sender))
        onMainQueue([model, note, change] { ((*model).*change)(*note); });
}

// "KeyInfo_Vid", "KeyInfo_IsFavor": favour on an unfavoured video adds one,
// favour off a favoured one takes one away (never below 0).
bool changeFavorStatusNumber(Value::List& rows, const NSNotification& notification);
// "KeyInfo_Vid": one more comment on every video with the id.
bool changeDiscussNumber(Value::List& rows, const NSNotification& notification);
// "KeyInfo_Uid", "KeyInfo_IsFollow": the uploader's videos follow
// (0 -> 1, 2 -> 3, marked as a one-tap follow) or unfollow (1 -> 0, 3 -> 2).
bool changeFollowStatusNotification(Value::List& rows, const NSNotification& notification);
// "vid": one more share. With `everyMatch` every video with the id counts
// it, else only the first. The index of the first changed row, if any.
std::optional<int64_t> shareVideoSuccess(Value::List& rows, const NSNotification& notification, bool everyMatch);

}  // namespace ZUVVideoRowsSync

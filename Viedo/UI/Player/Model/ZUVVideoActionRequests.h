#pragma once
// The one-tap favour, like and follow of a video, as the play screen and
// the feed rows send them. Each marks the shared record in flight, changes
// it at once and sends the request; the reply clears the flag and, when the
// server refused or the exchange failed, takes the change back, on the
// record that was sent whatever became of the view that asked (a flag left
// set would refuse every later request on that video everywhere). Then
// `finished` hears the outcome, for the view's own toasts and redraws; it
// should hold its view weakly.
#include <functional>
#include <memory>

class ZUVViedoInfo;

namespace ZUVVideoActionRequests {

using Finished = std::function<void(bool succeeded)>;

constexpr const char* kCountFavorNotification = "KeyNotification_CountFavor";

// A favour adds one and sets the flag; an unfavour takes one away (not
// below 0) and clears it. Undoing a change is the opposite change.
void applyFavor(ZUVViedoInfo& video, bool toFavor);
void applyLike(ZUVViedoInfo& video, bool toLike);
// Relation 0 -> 1 and 2 -> 3, marked as a one-tap follow; undone 1 -> 0
// and 3 -> 2 with the mark cleared.
void applyFollow(ZUVViedoInfo& video);
void undoFollow(ZUVViedoInfo& video);

// "VideoFavor" or "VideoUnFavor" {vid, token}; a success posts
// "KeyNotification_CountFavor" with the video id, the new state and the record.
void sendFavor(const std::shared_ptr<ZUVViedoInfo>& video, bool toFavor, Finished finished);
// "LikeVideo" or "UnLikeVideo" {vid, token, myuid}.
void sendLike(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike, Finished finished);
// "FollowUser" {uid, token}.
void sendFollow(const std::shared_ptr<ZUVViedoInfo>& video, Finished finished);

}  // namespace ZUVVideoActionRequests

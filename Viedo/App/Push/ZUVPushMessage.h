#pragma once
// The payload of a push message the user opened: which page it names, the
// report that it was opened, and opening that page. Shared by the routing
// while the app runs and the routing of a message that launched the app.
//
// Payload: "page_key" (number or decimal text), "data" (the page's
// parameters) and "_j_msgid" (the push service's message id).
#include <cstdint>

#include "Json.h"

enum ZUVPushPageKey : int64_t {
    ZUVPushPageKeyVideo = 1,      // "data"."vid"
    ZUVPushPageKeyTopic = 2,      // "data"."tid"
    ZUVPushPageKeyLiveRoom = 3,   // "data"."liveData", a JSON text
    ZUVPushPageKeyMyDuobao = 4,   // "data"."uid"
};

namespace ZUVPushMessage {

int64_t pageKey(const Json& userInfo);

// Sends "JPushClick" with the message id and the stored registration id
// (and the token when signed in); the reply is ignored.
void reportOpening(const Json& userInfo);

// Opens the page of "page_key" through the router on the window's root
// navigation controller and records "e3036". Unknown codes open nothing
// but are recorded all the same.
void openPage(const Json& userInfo);

}  // namespace ZUVPushMessage

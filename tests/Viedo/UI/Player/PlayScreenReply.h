/*
 * Builds the reply as JSON from plain fields whose defaults already describe a complete video, so
 * a test changes only the fields it cares about before asking for the reply. json() wraps video()
 * in the error envelope, and video() calls comment() for the entries of both comment lists.
 * Nothing is kept between calls: each one reads the fields as they are at that moment.
 */
#pragma once
// A "GetVideoInfoWithFirstPage" reply as the server sends it: one video with
// its first comments, hot comments and related videos. Tests and the
// opening benchmark build theirs here.
#include <cstdint>
#include <string>

#include "Json.h"

struct PlayScreenReply {
    int64_t vid = 3001;
    std::string mp4Url = "http://127.0.0.1:9/media/3001.mp4";
    double width = 640;
    double height = 360;
    // The total the reply claims, independent of how many comments it carries: by default 25
    // claimed and 10 sent.
    int64_t commentCount = 25;
    int comments = 10;
    int hotComments = 3;
    int related = 10;
    int64_t price = 0;

    // All varying values derive from cid, so a comment is reproducible: 70102 gives uid 20004,
    // likeCount 2 and, when replying, parentId 70101.
    static Json comment(int64_t cid, bool replying) {
        Json json = {{"cid", cid},
                     {"uid", 20000 + cid % 7},
                     {"nick", "评论者" + std::to_string(cid)},
                     {"head", "http://127.0.0.1:9/avatar/" + std::to_string(cid) + ".jpg"},
                     {"content", "第" + std::to_string(cid) + "条评论，说得挺长的一段话，看看换行是不是对的。"},
                     {"likeCount", cid % 5},
                     {"likeFlag", 0},
                     {"time", 1700000000 + cid},
                     {"parentId", replying ? cid - 1 : 0}};
        if (replying)
            json["parentInfo"] = {{"puid", 20001}, {"pContent", "被回复的评论"}, {"pnick", "楼上"}, {"ptype", 0}, {"pstate", 0}};
        return json;
    }

    Json video() const {
        Json data = {{"vid", vid},     {"mp4Url", mp4Url},           {"imgUrl", "http://127.0.0.1:9/cover.jpg"},
                     {"width", width}, {"height", height},           {"commentCount", commentCount},
                     {"uid", 20001},   {"userNick", "上传者"},        {"des", "一段视频的描述"},
                     {"price", price}, {"playCount", 1234}};
        // Set to an array before the loop, so a count of 0 still sends an empty list instead of
        // leaving the key out.
        data["commentList"] = Json::array();
        // Each third comment is a reply: with ten, those are 70102, 70105 and 70108. Hot comments
        // count from 70000, which keeps the ids apart up to 100 of them.
        for (int i = 0; i < comments; ++i) data["commentList"].push_back(comment(70100 + i, i % 3 == 2));
        data["hotCommentList"] = Json::array();
        for (int i = 0; i < hotComments; ++i) data["hotCommentList"].push_back(comment(70000 + i, false));
        data["relatedVideos"] = Json::array();
        // Related ids start 100 above the video's own, 3101 to 3110 by default, so none equals
        // vid.
        for (int i = 0; i < related; ++i)
            data["relatedVideos"].push_back({{"vid", vid + 100 + i},
                                             {"mp4Url", "http://127.0.0.1:9/media/" + std::to_string(vid + 100 + i) + ".mp4"},
                                             {"imgUrl", "http://127.0.0.1:9/cover.jpg"},
                                             {"des", "相关视频"},
                                             {"width", 640},
                                             {"height", 360}});
        return data;
    }

    Json json() const { return {{"errcode", 0}, {"errmsg", nullptr}, {"data", video()}}; }
};

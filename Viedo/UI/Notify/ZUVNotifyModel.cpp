#include "UI/Notify/ZUVNotifyModel.h"

#include "JsonFields.h"

const JsonFieldList& ZUVNotifyModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVNotifyModel>()
                                            .field("notify_id", &ZUVNotifyModel::notify_id)
                                            .field("notify_subtype", &ZUVNotifyModel::notify_subtype)
                                            .field("notify_time", &ZUVNotifyModel::notify_time)
                                            .field("uid", &ZUVNotifyModel::uid)
                                            .field("head", &ZUVNotifyModel::head)
                                            .field("nick", &ZUVNotifyModel::nick)
                                            .field("title", &ZUVNotifyModel::title)
                                            .field("content", &ZUVNotifyModel::content)
                                            .field("notify_icon", &ZUVNotifyModel::notify_icon)
                                            .field("cid", &ZUVNotifyModel::cid)
                                            .field("vid", &ZUVNotifyModel::vid)
                                            .field("tid", &ZUVNotifyModel::tid)
                                            .field("url", &ZUVNotifyModel::url);
    return fields;
}

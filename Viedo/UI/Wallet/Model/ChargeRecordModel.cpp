/*
 * Maps a purchase record's JSON keys to its members and turns its time into display text.
 */
#include "UI/Wallet/Model/ChargeRecordModel.h"

#include "DataCenter/Helpers/ZUVRelativeTime.h"
#include "JsonFields.h"

const JsonFieldList& ChargeRecordModel::jsonFields() const {
    // Built once and shared by all records, which works because it holds member pointers and no
    // values of a particular record.
    static const JsonFieldList fields = JsonFields<ChargeRecordModel>()
                                            .field("rcid", &ChargeRecordModel::rcid)
                                            .field("payType", &ChargeRecordModel::payType)
                                            .field("addedCoins", &ChargeRecordModel::addedCoins)
                                            .field("time", &ChargeRecordModel::time);
    return fields;
}

std::string ChargeRecordModel::recordTime() const { return ZUVRelativeTime::textSince1970(time); }

/*
 * Maps three reply fields to members through one table, built on the first call and shared by all
 * later ones, so it must hold no per-instance data.
 */
#include "UI/Wallet/Model/ZUVRechargeListInfo.h"

#include "JsonFields.h"

const JsonFieldList& ZUVRechargeListInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVRechargeListInfo>()
                                            .field("money", &ZUVRechargeListInfo::money)
                                            .field("biAmount", &ZUVRechargeListInfo::biAmount)
                                            .field("productIdentifier", &ZUVRechargeListInfo::productIdentifier);
    return fields;
}

#pragma once
// The wallet replies' transforms, registered under the names the API table
// gives them:
//
//   changeRechargeList  "GetRechargeRankList": an array of groups -> list
//                       of ZUVRechargeListItem, in order, leaving out
//                       elements that are no object; null for anything
//                       but an array
//   changeRechargeRecordData  "GetRechageHistroy": an array of records ->
//                       list of ChargeRecordModel, leaving out elements
//                       that are no object; null for anything but an array
namespace ZUVResult_Wallet {

void registerWalletResultTransforms();

}  // namespace ZUVResult_Wallet

/*
 * Builds a reward entry on the device, without a reply, from the signed-in user and the chosen
 * gift.
 */
#include "UI/Reward/Model/ZUVRewardInfo.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Reward/Model/ZUVGiftMode.h"

std::shared_ptr<ZUVRewardInfo> ZUVRewardInfo::createRewardInfoWithVid(int64_t vid,
                                                                     const std::shared_ptr<ZUVGiftMode>& gift) {
    auto info = create();
    info->vid = vid;
    auto person = ZUVRewardPersonInfo::create();
    // With nobody signed in, uid stays 0 and head and nick stay empty; without a gift, price and
    // type stay 0.
    if (auto myself = ZUVPersonInfo::getMyself()) {
        person->uid = myself->uid;
        person->head = myself->head;
        person->nick = myself->nick;
    }
    if (gift) {
        person->price = gift->price;
        person->type = gift->giftid;
    }
    person->isNeedAnimation = true;
    info->rewardPersonInfo = person;
    return info;
}

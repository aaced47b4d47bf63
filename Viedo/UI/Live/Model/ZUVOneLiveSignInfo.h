#pragma once
// The live partner's signed user data of the signed-in user, which the
// partner's sign-in takes as it is.
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVOneLiveSignInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVOneLiveSignInfo> create() { return createObject<ZUVOneLiveSignInfo>(); }

    // The mapper alone; null for anything but an object.
    static std::shared_ptr<ZUVOneLiveSignInfo> recordFromDictionary(const Json& dictionary);

    // Account changes (nickname, gender, avatar) answer with the partner's
    // data signed afresh under "yzb_login_sign": an object that carries a
    // "sign" replaces what the data manager holds. Anything else (no
    // object, no sign, a null sign) keeps the held data, which still signs
    // the user in.
    static void resetYzbUserInfoWithsignedInfoDic(const Json& signedInfo);

    const JsonFieldList& jsonFields() const override;

    std::string xuid;
    std::string xavatar;
    std::string sex;
    std::string birthday;
    std::string nickname;
    std::string sign;
};

/*
 * Ties six reply keys to the gift's members so that a gift can be filled from JSON by name.
 */
#include "UI/Reward/Model/ZUVGiftMode.h"

#include "JsonFields.h"

const JsonFieldList& ZUVGiftMode::jsonFields() const {
    // Built on the first call and shared by every gift, so the returned reference stays valid.
    static const JsonFieldList fields = JsonFields<ZUVGiftMode>()
                                            .field("name", &ZUVGiftMode::name)
                                            .field("img", &ZUVGiftMode::img)
                                            .field("giftid", &ZUVGiftMode::giftid)
                                            .field("price", &ZUVGiftMode::price)
                                            .field("goodsDes", &ZUVGiftMode::goodsDes)
                                            .field("goodsid", &ZUVGiftMode::goodsid);
    return fields;
}

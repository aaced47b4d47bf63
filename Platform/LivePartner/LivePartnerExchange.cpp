/*
 * Reads the partner's exchange reply into a checked struct and writes such a struct back in the
 * same nested shape.
 */
#include "LivePartnerExchange.h"

#include "JsonValue.h"

namespace {

bool isTextOrNumber(const Json& value) { return value.is_string() || value.is_number(); }

}  // namespace

std::optional<LivePartnerExchangeResult> LivePartnerExchangeResult::read(const Json& result) {
    if (!result.is_object()) return std::nullopt;
    const Json& data = JsonValue::member(result, "data");
    const Json& orderid = JsonValue::member(data, "orderid");
    const Json& money = JsonValue::member(data, "money");
    const Json& goldCoin = JsonValue::member(result, "goldCoin");
    const Json& status = JsonValue::member(result, "status");
    // The order id and both amounts may come as text or number, but the status must be text.
    if (!isTextOrNumber(orderid) || !isTextOrNumber(money) || !isTextOrNumber(goldCoin) || !status.is_string())
        return std::nullopt;
    LivePartnerExchangeResult read;
    read.orderid = JsonValue::stringValue(orderid);
    read.status = status.get<std::string>();
    // Sizes are in bytes: 128 passes, 129 is refused. An empty order id is refused too, an empty
    // status is not.
    if (read.orderid.empty() || read.orderid.size() > kLongestText || read.status.size() > kLongestText)
        return std::nullopt;
    read.money = JsonValue::integerValue(money);
    read.goldCoin = JsonValue::integerValue(goldCoin);
    return read;
}

Json LivePartnerExchangeResult::toJson() const {
    // Amounts go out as numbers even if they were read from text.
    return {{"data", {{"orderid", orderid}, {"money", money}}}, {"goldCoin", goldCoin}, {"status", status}};
}

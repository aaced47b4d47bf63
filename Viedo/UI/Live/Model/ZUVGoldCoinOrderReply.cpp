#include "UI/Live/Model/ZUVGoldCoinOrderReply.h"

#include <string>

#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"

ZUVGoldCoinOrderReply ZUVGoldCoinOrderReply::read(const Json& data) {
    ZUVGoldCoinOrderReply reply;
    const Json& response = JsonValue::member(data, "response");
    Json parsed;
    if (response.is_string()) {
        const auto& text = response.get_ref<const std::string&>();
        if (text.size() > kLongestResponse) {
            Log::warning("gold-coin order: a response of {} bytes", text.size());
            return reply;
        }
        bool tooDeep = false;
        parsed = JsonParsing::parse(text, &tooDeep);
        if (parsed.is_discarded()) {
            Log::warning("gold-coin order: the response is {}", tooDeep ? "nested too deeply" : "no JSON");
            return reply;
        }
    } else if (response.is_object()) {
        parsed = response;
    }
    if (!parsed.is_object()) return reply;
    const Json& status = JsonValue::member(parsed, "status");
    if (!status.is_string() || status.get_ref<const std::string&>() != kSuccess) {
        reply.verdict = Verdict::Refused;
        return reply;
    }
    const Json& goldcoin = JsonValue::member(parsed, "goldcoin");
    if (!goldcoin.is_number_integer() && !goldcoin.is_string()) {
        Log::warning("gold-coin order: a success without the new balance");
        return reply;
    }
    reply.goldcoin = JsonValue::integerValue(goldcoin);
    if (reply.goldcoin < 0) {
        Log::warning("gold-coin order: a negative balance");
        return reply;
    }
    reply.verdict = Verdict::Booked;
    return reply;
}

#include "JsonParsing.h"

#include <cstddef>

namespace {

// The library's own tree builder, stopped as soon as a container opens
// deeper than allowed (a false answer ends the parse at once).
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    DepthLimitedBuilder(Json& result, int maximumDepth)
        : json_sax_dom_parser(result, /*allow_exceptions=*/false), maximumDepth_(maximumDepth) {}

    bool start_object(std::size_t elements) { return enter() && json_sax_dom_parser::start_object(elements); }
    bool start_array(std::size_t elements) { return enter() && json_sax_dom_parser::start_array(elements); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }

    bool tooDeep() const { return tooDeep_; }

private:
    bool enter() {
        if (++depth_ <= maximumDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    int maximumDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

Json JsonParsing::parse(std::string_view text, bool* tooDeep, int maximumDepth) {
    Json result;
    DepthLimitedBuilder builder(result, maximumDepth);
    bool parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true) &&
                  !builder.is_errored();
    if (tooDeep) *tooDeep = builder.tooDeep();
    if (!parsed) return Json(Json::value_t::discarded);
    return result;
}

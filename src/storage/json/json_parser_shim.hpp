#pragma once

// The one use of the JSON library's internal parser class. The library's
// public sax_parse takes the input's format as a value, so it compiles its
// readers of four binary formats too, a quarter of a unit's code; its
// parser of JSON text, which sax_parse calls for text, is taken here
// directly. The class lives in nlohmann::detail and may change with the
// library's version: this is the place to adapt, and nothing else in the
// program names it.

#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

// Hands the events of text to handler as the library's sax_parse does for
// JSON text with strict parsing; false when the text is no JSON or the
// handler gives up. The library's exceptions reach the caller.
template <class Json, class Handler>
bool parse_json_events(std::string_view text, Handler& handler) {
    auto adapter = nlohmann::detail::input_adapter(text.data(), text.data() + text.size());
    return nlohmann::detail::parser<Json, decltype(adapter)>(std::move(adapter)).sax_parse(&handler);
}

/*
 * Turns JSON values into text and back. Writing, checking and fingerprinting all run walk_json
 * over the value and differ in the sink that receives it, so a change to that walk reaches all
 * three. Reading runs from the file's text through parse_text into a JsonBuilder.
 */
#include "storage/json/json_value_text.hpp"

#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/json/form_walk.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/guarded.hpp"
#include "storage/json/json_sax.hpp"

std::string to_file_text(const nlohmann::ordered_json& value) noexcept {
    TextSink text;
    walk_json(value, text);
    return text.take();
}

using Json = nlohmann::ordered_json;

std::optional<Json> parse_json_text(const std::string& text) noexcept {
    return guarded(
        [&]() -> std::optional<Json> {
            json_sax::JsonBuilder builder;
            // For the text "1 2" the builder already holds a finished 1 when the parser refuses
            // the 2, so this result must be tested before take().
            if (!json_sax::parse_text(text, builder)) return std::nullopt;
            return builder.take();
        },
        std::nullopt);
}

std::optional<Json> read_json_file(const std::filesystem::path& path) noexcept {
    const auto text = read_text_file(path);
    if (!text) return std::nullopt;
    return parse_json_text(*text);
}

std::optional<Json> read_json_object_file(const std::filesystem::path& path) noexcept {
    const auto text = read_text_file(path);
    if (!text) return std::nullopt;
    // Anything but an object is refused by every caller, so a huge array
    // or a deep pile of brackets is not worth parsing at all.
    if (!json_sax::starts_as_object(*text)) return std::nullopt;
    // The check above saw just the first character: a lone "{" passes it and fails here.
    auto value = parse_json_text(*text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

std::optional<std::string> loadable_file_text(const Json& value) noexcept {
    // The walk is passed as a callback because loadable_text supplies the sink.
    return guarded([&] { return loadable_text([&](FormSink& sink) { walk_json(value, sink); }); }, std::nullopt);
}

std::uint64_t file_text_fingerprint(const nlohmann::ordered_json& value) noexcept {
    FingerprintSink fingerprint(FingerprintSink::Of::Value);
    walk_json(value, fingerprint);
    return fingerprint.result();
}

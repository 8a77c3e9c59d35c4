// Reading a level file from bytes, as the program does: the level text's
// own reader must accept exactly what the general JSON reader takes for a
// level, read the same document, and give every entry of the object list
// the fields the general document gives it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "level_reference.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_codec.hpp"

namespace {

bool same_fields(const std::optional<LevelObjectFields>& a, const std::optional<LevelObjectFields>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    const bool same_id = a->id && b->id ? *a->id == *b->id : a->id == b->id;
    return same_id && a->gx == b->gx && a->gy == b->gy && a->rot == b->rot;
}

void check_colour(const LevelData& level, LevelColour which) {
    const StoredColour colour = stored_level_colour(level, which);
    FUZZ_CHECK(colour.present || !colour.rgb, "a colour read from a member that is not there");
    if (!colour.rgb) return;
    for (int c : *colour.rgb) FUZZ_CHECK(c >= 0 && c <= 255, "a colour component outside 0..255");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<LevelData> doc = parse_level_text(text);
    const LevelReference ref = reference_read(text);
    FUZZ_CHECK(doc.has_value() == ref.doc.has_value(), "the two readers disagree on whether the text is a level");
    if (!doc) return 0;
    FUZZ_CHECK(doc->to_json() == *ref.doc, "the two readers read different documents");

    // Equal documents: the general document's "objects" is an array of as
    // many entries.
    if (const ObjectList* list = doc->objects()) {
        const nlohmann::ordered_json& general = ref.doc->at("objects");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::ordered_json& entry = general[i];
            const std::optional<LevelObjectFields> fields = list->fields(i);
            FUZZ_CHECK(same_fields(fields, read_level_object(entry)), "an entry's fields differ from the document's");
            const auto cell = list->cell(i);
            FUZZ_CHECK(cell.has_value() == fields.has_value(), "an entry has a cell without fields or fields without a cell");
            if (cell) FUZZ_CHECK((*cell)[0] == fields->gx && (*cell)[1] == fields->gy, "an entry's cell is not its gx, gy");
            FUZZ_CHECK(std::isfinite(list->turn_degrees(i)), "an entry turns by no finite angle");
        }
    }

    // What the screens read of a loaded level: the sanitizers watch these.
    add_missing_level_members(*doc);
    const nlohmann::ordered_json loaded = doc->to_json();
    for (const auto& [key, value] : default_level().members().items())
        FUZZ_CHECK(loaded.contains(key), "a loaded level lacks a member the defaults have");
    level_name_text(*doc);
    check_colour(*doc, LevelColour::Background);
    check_colour(*doc, LevelColour::Ground);
    level_music_file(*doc);
    return 0;
}

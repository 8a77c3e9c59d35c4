// What the level list reads of a level file without building its document:
// it must refuse exactly what the full read refuses, and name and count as
// the full read and the general document do.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.hpp"
#include "level_reference.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<LevelSummary> summary = summarize_level_text(text);
    const std::optional<LevelData> doc = parse_level_text(text);
    FUZZ_CHECK(summary.has_value() == doc.has_value(), "the summary and the full read disagree on whether it is a level");
    if (!doc) return 0;
    const ObjectList* list = doc->objects();
    FUZZ_CHECK(summary->name == level_name_text(*doc), "the summary names the level otherwise than the full read");
    FUZZ_CHECK(summary->objects == (list ? list->size() : 0), "the summary counts other objects than the full read");

    const LevelReference ref = reference_read(text);
    if (!ref.doc) return 0;
    FUZZ_CHECK(summary->name == reference_name(*ref.doc), "the summary names the level otherwise than the document");
    FUZZ_CHECK(summary->objects == reference_count(*ref.doc), "the summary counts other objects than the document");
    return 0;
}

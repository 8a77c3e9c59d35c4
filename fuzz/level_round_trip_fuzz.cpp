// Reading a level file and writing it again: the level text's own writer
// must give the bytes the general JSON writer gives for the same document,
// as read and as loaded (with the missing members), and what it writes must
// read back as the same document and the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "level_reference.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<LevelData> doc = parse_level_text(text);
    LevelReference ref = reference_read(text);
    // Whether the two readers agree is the read target's to find.
    if (!doc || !ref.doc) return 0;

    FUZZ_CHECK(level_file_text(*doc) == loadable_file_text(*ref.doc), "the two writers differ on the document as read");
    add_missing_level_members(*doc);
    reference_add_missing(*ref.doc);
    const std::optional<std::string> written = level_file_text(*doc);
    FUZZ_CHECK(written == loadable_file_text(*ref.doc), "the two writers differ on the document as loaded");
    if (!written) return 0;
    FUZZ_CHECK(unlimited_level_text(*doc) == *written, "the unlimited text differs from the file text");

    const std::optional<LevelData> again = parse_level_text(*written);
    FUZZ_CHECK(again.has_value(), "what was written does not read as a level");
    FUZZ_CHECK(again->to_json() == doc->to_json(), "what was written reads as another document");
    FUZZ_CHECK(level_file_text(*again) == written, "what was written is written differently the second time");
    FUZZ_CHECK(file_text_fingerprint(*again) == file_text_fingerprint(*doc),
               "a document written alike has another fingerprint");
    return 0;
}

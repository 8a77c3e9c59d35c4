// The settings file from anywhere, through the path the program reads it
// by: it reads as the general JSON reader reads an object (the defaults for
// anything else), what was read is saved, with the bytes of a file that was
// not an object kept aside first, reads back the same and is not rewritten
// by the next save.
//
// The settings are read only from a path, so each input is written to a
// file in a folder of this process under TMPDIR; scripts/fuzz.sh points that
// into memory (/dev/shm), where a write costs microseconds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "fuzz_folder.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/settings/settings.hpp"

namespace fs = std::filesystem;

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each input meets a folder of its own settings file alone: copies that
    // saving kept of earlier inputs must not fill it.
    const fs::path& folder = empty_fuzz_folder("zandrilo-settings-fuzz");
    const fs::path file = folder / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        FUZZ_CHECK(out.good(), "the input could not be written to its file");
    }

    UserSettings settings = read_settings(file);
    const std::optional<nlohmann::ordered_json> general = parse_json_text(text);
    const bool object = general && general->is_object();
    FUZZ_CHECK(settings.document() == (object ? *general : nlohmann::ordered_json::object()),
               "the settings read otherwise than the general reader reads them");
    const double volume = settings.music_volume();
    FUZZ_CHECK(volume >= 0.0 && volume <= 1.0, "a music volume outside 0..1");

    FUZZ_CHECK(save_settings(settings, Durability::Unsynced) != WriteOutcome::Failed, "settings that were read cannot be saved");
    // What the program could not read is kept, byte for byte, before the save.
    if (!object)
        FUZZ_CHECK(read_text_file(folder / "settings.json.unreadable") == text,
                   "an unreadable settings file was replaced without its bytes kept");
    UserSettings back = read_settings(file);
    FUZZ_CHECK(back.document() == settings.document(), "the saved settings read back as another document");
    FUZZ_CHECK(back.trail_on() == settings.trail_on() && back.music_volume() == settings.music_volume(),
               "the saved settings read back with another trail or volume");
    FUZZ_CHECK(save_settings(back, Durability::Unsynced) == WriteOutcome::Unchanged,
               "settings read back from a save are written anew");
    return 0;
}

// The number in level file names: each input line is the name of a file in
// the levels folder, and the next new level's file is then chosen as the
// "+" button chooses it. It must be a free name of the form level<N>.json,
// and one past the largest number among the names that are plain numbers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz_check.hpp"
#include "fuzz_folder.hpp"
#include "storage/level/level_load_save.hpp"

namespace fs = std::filesystem;

namespace {

// N of "level<N>.json" for N plain decimal digits that fit in 17 of them,
// with an optional minus sign.
std::optional<long long> plain_number(const std::string& name) {
    if (!name.starts_with("level") || !name.ends_with(".json")) return std::nullopt;
    std::string n = name.substr(5, name.size() - 10);
    const bool negative = !n.empty() && n[0] == '-';
    if (negative) n.erase(0, 1);
    if (n.empty() || n.size() > 17 || n.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long long v = std::stoll(n);
    return negative ? -v : v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = empty_fuzz_folder("zandrilo-level-name-fuzz");

    std::optional<long long> largest;
    bool only_plain = true;
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string name = input.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name.size() > 255 || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos)
            continue;
        std::ofstream(folder / name) << "{}";
        if (!fs::exists(folder / name)) continue;
        if (const auto n = plain_number(name)) {
            if (!largest || *n > *largest) largest = n;
        } else if (name.starts_with("level") && name.ends_with(".json")) {
            // Spaces, signs and underscores count too; leave the sum to the
            // free-name check.
            only_plain = false;
        }
    }

    const fs::path next = next_level_path(folder);
    FUZZ_CHECK(next.parent_path() == folder, "the new level is not in the levels folder");
    const std::string name = next.filename().string();
    FUZZ_CHECK(name.starts_with("level") && name.ends_with(".json"), "the new level is not named level<N>.json");
    std::string digits = name.substr(5, name.size() - 10);
    if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
    FUZZ_CHECK(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
                   (digits == "0" || digits[0] != '0'),
               "the new level's number is not written in plain digits");
    FUZZ_CHECK(!fs::exists(next), "the new level's name is taken");
    if (only_plain) {
        const long long want = largest ? *largest + 1 : 1;
        FUZZ_CHECK(name == "level" + std::to_string(want) + ".json", "the new level is not one past the largest");
    }
    return 0;
}

#include "storage/files/shortened_names.hpp"

#include <cstdint>

namespace {

constexpr std::size_t HASH_DIGITS = 16;

// FNV-1a: stable from run to run and from build to build, unlike std::hash,
// so a file named by one run is found again by the next.
std::uint64_t name_hash(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string shortened_file_name(std::string_view name, std::size_t room) noexcept {
    if (name.size() <= room) return std::string(name);
    std::size_t keep = room > HASH_DIGITS + 1 ? room - HASH_DIGITS - 1 : 0;
    // A character is kept whole or left out.
    while (keep > 0 && is_continuation_byte(name[keep])) --keep;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out(name.substr(0, keep));
    out += '~';
    const std::uint64_t h = name_hash(name);
    for (int shift = 60; shift >= 0; shift -= 4) out += HEX[(h >> shift) & 0xF];
    return out;
}

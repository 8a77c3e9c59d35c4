#pragma once

#include <cstdint>
#include <string_view>

// The 64-bit FNV-1a hash the fingerprints of documents are built on: a tag
// byte before every number and every text's length keeps different shapes
// from running together.
class FnvHash {
public:
    void tag(char kind, std::uint64_t n) {
        byte(static_cast<unsigned char>(kind));
        for (int shift = 0; shift < 64; shift += 8) byte(static_cast<unsigned char>(n >> shift));
    }
    void text(std::string_view s) {
        tag('"', s.size());
        for (unsigned char c : s) byte(c);
    }
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char c) {
        h_ ^= c;
        h_ *= 0x100000001b3ULL;
    }

    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

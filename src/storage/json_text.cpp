#include "storage/json_text.hpp"

#include "storage/json_sax.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Reals are laid out positionally while the decimal exponent lies in
// [-4, 16) and in exponent form outside it; this is the layout the level
// files have always had, so other tools reading them see familiar numbers.
constexpr int POSITIONAL_MIN_EXP = -4;
constexpr int POSITIONAL_END_EXP = 16;

void append_hex4(std::string& out, std::uint32_t unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    out += HEX[(unit >> 12) & 0xF];
    out += HEX[(unit >> 8) & 0xF];
    out += HEX[(unit >> 4) & 0xF];
    out += HEX[unit & 0xF];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        append_hex4(out, 0xD800 + (cp >> 10));
        append_hex4(out, 0xDC00 + (cp & 0x3FF));
    } else {
        append_hex4(out, cp);
    }
}

// Decodes one UTF-8 sequence starting at s[i]; returns its length, or 0 when
// the bytes there are not well-formed UTF-8.
std::size_t decode_utf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len;
    std::uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void append_string(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::uint32_t cp = 0;
        std::size_t len = decode_utf8(s, i, cp);
        if (len == 0) {
            // The parser never lets such bytes in; a string built in memory
            // might. Write the replacement character rather than fail the save.
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp >= 0x20 && cp <= 0x7E) {
                    out += static_cast<char>(cp);
                } else {
                    append_code_point(out, cp);
                }
        }
    }
    out += '"';
}

template <typename Int>
void append_integer(std::string& out, Int v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void append_newline_indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void append_value(std::string& out, const nlohmann::ordered_json& v, int depth) {
    using value_t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                append_newline_indent(out, depth + 1);
                append_string(out, key);
                out += ": ";
                append_value(out, member, depth + 1);
            }
            append_newline_indent(out, depth);
            out += '}';
            return;
        }
        case value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& element : v) {
                if (!first) out += ',';
                first = false;
                append_newline_indent(out, depth + 1);
                append_value(out, element, depth + 1);
            }
            append_newline_indent(out, depth);
            out += ']';
            return;
        }
        case value_t::string:
            append_string(out, v.get_ref<const std::string&>());
            return;
        case value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case value_t::number_integer:
            append_integer(out, v.get<std::int64_t>());
            return;
        case value_t::number_unsigned:
            append_integer(out, v.get<std::uint64_t>());
            return;
        case value_t::number_float: {
            const double d = v.get<double>();
            if (std::isinf(d)) {
                // Read from a number too large for a double; this spelling
                // reads back as the same infinity here and in the common
                // readers, so the file survives any number of saves.
                out += d < 0 ? "-1e400" : "1e400";
            } else if (std::isnan(d)) {
                // No reader turns text into NaN; only arithmetic in memory
                // can make one, and null keeps the file readable.
                out += "null";
            } else {
                out += format_real(d);
            }
            return;
        }
        case value_t::null:
        case value_t::binary:
        case value_t::discarded:
            out += "null";
            return;
    }
}

}  // namespace

std::string format_real(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";

    // Scientific without a precision gives the shortest digits that read back
    // as the same double: "[-]d[.ddd]e(+|-)XX".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits += c;
    }
    int exp = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);

    if (exp >= POSITIONAL_MIN_EXP && exp < POSITIONAL_END_EXP) {
        if (exp < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out += digits;
        } else {
            const auto int_len = static_cast<std::size_t>(exp) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out.append(digits, 0, int_len);
                out += '.';
                out.append(digits, int_len);
            }
        }
        return out;
    }

    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += exp < 0 ? '-' : '+';
    const int mag = exp < 0 ? -exp : exp;
    if (mag < 10) out += '0';
    append_integer(out, mag);
    return out;
}

std::string to_file_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_value(out, value, 0);
    return out;
}

void append_file_text(std::string& out, const nlohmann::ordered_json& value, int depth) {
    append_value(out, value, depth);
}

void append_file_string(std::string& out, std::string_view s) { append_string(out, s); }

namespace {

using Json = nlohmann::ordered_json;

// A file with more bytes than MAX_FILE_BYTES (or more values and keys than
// the readers take) is treated as unreadable rather than left to take many
// seconds and gigabytes to load. A level of a million objects as the program
// writes it (seven values and keys each, about 60 MiB) stays within both.
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

// The whole content of a regular file of at most MAX_FILE_BYTES, or nullopt.
// Opening does not block on a FIFO, and a folder or device is refused rather
// than read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MAX_FILE_BYTES) {
        std::string text;
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                result = std::move(text);
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
            if (text.size() > MAX_FILE_BYTES) break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<nlohmann::ordered_json> parse_json_text(const std::string& text) {
    try {
        json_sax::JsonBuilder builder;
        if (!json_sax::parse_text(text, builder)) return std::nullopt;
        return builder.take();
    } catch (const std::exception&) {
        // Out of memory on a huge file, or the library refusing the input.
        return std::nullopt;
    }
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
    try {
        return read_whole_file(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::ordered_json> read_json_file(const std::filesystem::path& path) {
    try {
        auto text = read_whole_file(path);
        if (!text) return std::nullopt;
        return parse_json_text(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::ordered_json> read_json_object_file(const std::filesystem::path& path) {
    try {
        auto text = read_whole_file(path);
        if (!text) return std::nullopt;
        // Anything but an object is refused by every caller, so a huge array
        // or a deep pile of brackets is not worth parsing at all.
        if (!json_sax::starts_as_object(*text)) return std::nullopt;
        auto value = parse_json_text(*text);
        if (!value || !value->is_object()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool fits_file_limit(std::size_t bytes) { return bytes <= MAX_FILE_BYTES; }

std::optional<std::string> loadable_file_text(const nlohmann::ordered_json& value) {
    try {
        std::size_t items = 0;
        if (!json_sax::count_within_limits(value, 0, items)) return std::nullopt;
        // Indentation grows with depth, so a deep document can write far more
        // bytes than it was read from.
        std::string text = to_file_text(value);
        if (text.size() > MAX_FILE_BYTES) return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// Owns a file descriptor.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when closing reported an error (some file systems
    // report a failed write only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has consumed it.
class TempFileGuard {
public:
    explicit TempFileGuard(std::filesystem::path p) : path_(std::move(p)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void release() { path_.clear(); }

private:
    std::filesystem::path path_;
};

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary files are named ".<file name>.zandrilo-tmp-XXXXXX": hidden, and
// never ending in ".json", so the level list never shows one.
constexpr std::string_view TEMP_MARK = ".zandrilo-tmp-";
constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;
constexpr std::string_view TEMP_SUFFIX_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A write that is still going on finishes within seconds; a temporary file
// older than this was left by a process that was killed.
constexpr auto STALE_TEMP_AGE = std::chrono::minutes(1);

bool is_temp_file_name(std::string_view name) {
    if (name.size() < 2 + TEMP_MARK.size() + TEMP_SUFFIX_LENGTH || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - TEMP_SUFFIX_LENGTH);
    const std::string_view mark = name.substr(name.size() - TEMP_SUFFIX_LENGTH - TEMP_MARK.size(), TEMP_MARK.size());
    return mark == TEMP_MARK && suffix.find_first_not_of(TEMP_SUFFIX_CHARS) == std::string_view::npos;
}

std::string random_temp_suffix() {
    static std::mt19937 rng{std::random_device{}() ^ static_cast<std::uint32_t>(::getpid())};
    std::uniform_int_distribution<std::size_t> pick(0, TEMP_SUFFIX_CHARS.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < TEMP_SUFFIX_LENGTH; ++i) suffix += TEMP_SUFFIX_CHARS[pick(rng)];
    return suffix;
}

// Removes the temporary files that writes into dir left behind when they
// were killed between creating and renaming them.
void remove_stale_temp_files(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!is_temp_file_name(it->path().filename().string())) continue;
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
        const auto written = it->last_write_time(entry_ec);
        if (!entry_ec && now - written > STALE_TEMP_AGE) fs::remove(it->path(), entry_ec);
    }
}

// Whether the user may change the file at st: a save goes around the file's
// own permission (it renames a new file over it), so the file's permission
// is checked first. The superuser passes access() whatever the mode, so for
// it the mode's write bits decide.
bool may_replace(const std::filesystem::path& file, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::access(file.c_str(), W_OK) == 0;
}

// A folder the user made read-only takes no new file. The superuser could
// create one anyway, so for it the folder's write bits decide, as they do
// for a file.
bool folder_takes_files(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return true;  // the create itself is refused where it must be
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A link is written through, as opening it for writing would: the link
// stays and the file it names gets the new content.
std::filesystem::path resolve_target(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    auto real = std::filesystem::canonical(path, ec);
    return ec ? path : real;
}

}  // namespace

bool sync_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return ok;
}

bool write_file_atomically(const std::filesystem::path& path, const std::string& text, Durability durability) {
    try {
        const std::filesystem::path target = resolve_target(path);
        std::filesystem::path dir = target.parent_path();
        if (dir.empty()) dir = ".";

        // The new file keeps the permissions of the one it replaces; a new
        // one gets the usual 0666 less the umask, as a plain create would.
        struct stat old {};
        const bool had_old = ::stat(target.c_str(), &old) == 0;
        if (had_old && !may_replace(target, old)) return false;
        if (!folder_takes_files(dir)) return false;

        remove_stale_temp_files(dir);

        std::filesystem::path temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = dir / ("." + target.filename().string() + std::string(TEMP_MARK) + random_temp_suffix());
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return false;
        }
        FileHandle file(fd);
        if (!file.valid()) return false;
        TempFileGuard guard(temp);

        if (had_old && S_ISREG(old.st_mode)) ::fchmod(file.get(), old.st_mode & 07777);
        if (!write_all(file.get(), text)) return false;
        if (durability == Durability::Synced && ::fsync(file.get()) != 0) return false;
        if (!file.close()) return false;
        if (::rename(temp.c_str(), target.c_str()) != 0) return false;
        guard.release();

        if (durability == Durability::Unsynced) return true;
        // Make the rename itself durable; the new content is already safe, so
        // a folder that cannot be synced is no failure.
        const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_fd >= 0) {
            ::fsync(dir_fd);
            ::close(dir_fd);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

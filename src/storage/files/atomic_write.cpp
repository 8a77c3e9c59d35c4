#include "storage/files/atomic_write.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "storage/guarded.hpp"
#include "storage/files/temp_files.hpp"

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

bool has_write_bits(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Whether the user may change the file at st: a save goes around the file's
// own permission (it renames a new file over it), so the file's permission
// is checked first. The superuser passes access() whatever the mode, so for
// it the mode's write bits decide.
bool may_replace(const std::filesystem::path& file, const struct stat& st) {
    if (::geteuid() == 0) return has_write_bits(st.st_mode);
    return ::access(file.c_str(), W_OK) == 0;
}

// A folder the user made read-only takes no new file. The superuser could
// create one anyway, so for it the folder's write bits decide, as they do
// for a file.
bool folder_takes_files(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return true;  // the create itself is refused where it must be
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return true;
    return has_write_bits(st.st_mode);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? "." : dir;
}

// The file a save of path writes, and what is there now.
struct Target {
    std::filesystem::path file;
    std::optional<struct stat> old;  // none while the name is free
};

// A save replaces a regular file or makes a new one, and nothing else: a
// device, a FIFO or a folder would be turned into a file, or a link's
// missing target made in some other folder. A link is followed to the file
// it finally names, as opening it for writing would, so the link stays.
std::optional<Target> save_target(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return Target{path, std::nullopt};
        return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return Target{path, st};
    if (!S_ISLNK(st.st_mode)) return std::nullopt;
    std::error_code ec;
    // Fails for a link to nothing and for a loop of links.
    std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Target{real, st};
}

// The same thing is still at the target's name: a regular file while one
// was there, or nothing while nothing was. Another save may have replaced
// the file in the meantime, which is fine; something else appearing is not.
bool target_unchanged_in_kind(const Target& t) {
    struct stat now {};
    if (::lstat(t.file.c_str(), &now) != 0) return errno == ENOENT;
    return S_ISREG(now.st_mode);
}

void sync_folder(const std::filesystem::path& dir) {
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
}

// A temporary file beside target, holding text, flushed to disk when asked,
// with the mode, owner and group of old when given; closed and ready to be
// renamed. The guard removes it unless released.
struct WrittenTemp {
    std::filesystem::path path;
    std::unique_ptr<TempFileGuard> guard;
};

std::optional<WrittenTemp> write_temp_file(const std::filesystem::path& dir, const std::filesystem::path& target,
                                           const std::string& text, const std::optional<struct stat>& old,
                                           Durability durability) {
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir / temp_file_name(target.filename().string());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return std::nullopt;
    }
    FileHandle file(fd);
    if (!file.valid()) return std::nullopt;
    auto guard = std::make_unique<TempFileGuard>(temp);

    if (old) {
        // Owner and group first: changing them may clear the set-id bits,
        // which the mode then puts back. Only the superuser may give a file
        // away, so for others a different owner is not kept; that is no
        // reason to refuse the save.
        struct stat mine {};
        if (::fstat(file.get(), &mine) == 0 && (mine.st_uid != old->st_uid || mine.st_gid != old->st_gid)) {
            [[maybe_unused]] const int ignored = ::fchown(file.get(), old->st_uid, old->st_gid);
        }
        ::fchmod(file.get(), old->st_mode & 07777);
    }
    if (!write_all(file.get(), text)) return std::nullopt;
    if (durability == Durability::Synced && ::fsync(file.get()) != 0) return std::nullopt;
    if (!file.close()) return std::nullopt;
    return WrittenTemp{temp, std::move(guard)};
}

// Renames from to to unless to exists. False with errno EEXIST when it
// does; other errors when the file system has no such rename.
bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A second name for the file refuses an existing one as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

bool sync_file(const std::filesystem::path& path) noexcept {
    return guarded(
        [&]() -> bool {
            const auto target = save_target(path);
            if (!target || !target->old) return false;
            const int fd = ::open(target->file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return false;
            const bool ok = ::fsync(fd) == 0;
            ::close(fd);
            sync_folder(folder_of(target->file));
            return ok;
        },
        false);
}

WriteResult write_file_atomically(const std::filesystem::path& path, const std::string& text,
                                  Durability durability) noexcept {
    const auto write = [&]() -> bool {
        const auto target = save_target(path);
        if (!target) return false;
        const std::filesystem::path dir = folder_of(target->file);
        // The new file keeps the permissions of the one it replaces; a new
        // one gets the usual 0666 less the umask, as a plain create would.
        if (target->old && !may_replace(target->file, *target->old)) return false;
        if (!folder_takes_files(dir)) return false;

        remove_stale_temp_files(dir, target->file.filename().string());

        auto temp = write_temp_file(dir, target->file, text, target->old, durability);
        if (!temp || !target_unchanged_in_kind(*target)) return false;
        if (::rename(temp->path.c_str(), target->file.c_str()) != 0) return false;
        temp->guard->release();

        // Make the rename itself durable; the new content is already safe, so
        // a folder that cannot be synced is no failure.
        if (durability == Durability::Synced) sync_folder(dir);
        return true;
    };
    return guarded([&] { return WriteResult{write() ? WriteOutcome::Written : WriteOutcome::Failed, path}; },
                   WriteResult{});
}

WriteResult create_file_atomically(const std::filesystem::path& path, const std::string& text) noexcept {
    const auto create = [&]() -> WriteOutcome {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return WriteOutcome::Exists;
        if (errno != ENOENT) return WriteOutcome::Failed;
        const std::filesystem::path dir = folder_of(path);
        if (!folder_takes_files(dir)) return WriteOutcome::Failed;

        remove_stale_temp_files(dir, path.filename().string());

        auto temp = write_temp_file(dir, path, text, std::nullopt, Durability::Synced);
        if (!temp) return WriteOutcome::Failed;
        if (!rename_without_replacing(temp->path, path)) {
            return errno == EEXIST ? WriteOutcome::Exists : WriteOutcome::Failed;
        }
        temp->guard->release();
        sync_folder(dir);
        return WriteOutcome::Written;
    };
    return guarded([&] { return WriteResult{create(), path}; }, WriteResult{});
}

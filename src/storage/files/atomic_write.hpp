#pragma once

#include <filesystem>
#include <string>

#include "storage/files/write_result.hpp"

// Writing files so that a reader, a crash or a full disk never finds one
// half-written: the new content goes to a temporary file beside the old one
// (temp_files.hpp), is flushed to disk and then renamed over it.

// Synced, the default, also flushes the new content and the folder to disk
// before it returns, which can take a frame or more. Unsynced still replaces
// the file in one step, so a reader never sees half of it, but leaves the
// flush to the system: for a value rewritten many times a second (a slider
// being dragged) whose last write will be synced.
enum class Durability { Synced, Unsynced };

// Writes text to a temporary file beside the file, flushes it to disk and
// renames it over the file, which keeps its permission bits, and its owner
// and group where the user may set them (the superuser always may). A file
// the user may not write (by its mode, for the superuser too) is not
// replaced, and a folder that is read-only by its mode takes no new file.
//
// A symbolic link is followed, and the file it leads to (through any chain
// of links) is replaced while the link stays a link, but only when that is
// a regular file: a link to a device, a FIFO, a folder, to nothing or to
// itself is refused. A path that names anything but a regular file (or
// nothing yet) is refused too.
//
// The stale temporary files of this very file that an earlier, killed write
// left beside it more than a minute ago are removed. On failure the old
// file is untouched and no temporary file remains.
WriteResult write_file_atomically(const std::filesystem::path& path, const std::string& text,
                                  Durability durability = Durability::Synced) noexcept;

// Flushes a file written Unsynced, and its folder, to disk; false when it
// is no regular file or could not be opened or flushed.
bool sync_file(const std::filesystem::path& path) noexcept;

// Writes text as a new file at path, durably and all at once, as
// write_file_atomically does, but only while the name is free: when
// anything has it (a file, a link, a folder), also one made by another
// program a moment before, nothing is replaced and the result is Exists.
WriteResult create_file_atomically(const std::filesystem::path& path, const std::string& text) noexcept;

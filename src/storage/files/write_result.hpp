#pragma once

#include <filesystem>

// What a write did.
enum class WriteOutcome {
    Written,    // the file now holds the text
    Unchanged,  // the file already held exactly the text; it was not touched
    Exists,     // a new file was to be made, but something has the name: nothing was written
    Failed,     // the text, the folder or the disk refused: the file is as it was
};

// The one result of every write in storage: whether it worked, how, and
// where, for a write that chooses its own file.
struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    std::filesystem::path path;

    bool ok() const { return outcome == WriteOutcome::Written || outcome == WriteOutcome::Unchanged; }
    explicit operator bool() const { return ok(); }
    bool operator==(WriteOutcome o) const { return outcome == o; }
};

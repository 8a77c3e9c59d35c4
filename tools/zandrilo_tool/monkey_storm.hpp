#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "monkey_input.hpp"
#include "progress.hpp"
#include "script/event_script.hpp"
#include "storage/folders/program_folders.hpp"

// A storm's steps, frame by frame: entry f holds those of frame f + 1.
using StormSteps = std::vector<std::vector<ScriptStep>>;

// The first thing that broke, and in which frame.
struct StormFailure {
    long long frame;
    std::string what;
};

// The starting folders a storm may run on.
extern const std::vector<std::string> STORM_FOLDER_KINDS;

// A fresh program folder of one kind, with the tool's assets; removed when
// it goes.
struct StormFolder {
    StormFolder(const std::string& kind, const ProgramFolders& shipped);
    ~StormFolder();
    StormFolder(const StormFolder&) = delete;
    StormFolder& operator=(const StormFolder&) = delete;
    std::filesystem::path path;
};

// Whole programs on one folder, frame after frame, with the checks after
// each; after a close a new program starts on the same folder.
class Storm {
public:
    explicit Storm(std::filesystem::path base) : base_(std::move(base)) {}

    // Frames spent on each screen, to see where a storm went.
    std::map<std::string, long long> visits;
    // Where every frame's steps go as they are played, if anywhere.
    std::FILE* journal = nullptr;
    // Where a storm tells how far it has gone; none for the shortening's reruns.
    Progress* progress = nullptr;

    // Runs `frames` frames of random input on a fresh program; the first
    // failure, if any. The steps played are added to `played` when given.
    std::optional<StormFailure> run(RandomInput& input, long long frames, StormSteps* played);
    // Plays steps again on a fresh program.
    std::optional<StormFailure> replay(const StormSteps& steps);

private:
    template <class StepsOf>
    std::optional<StormFailure> play(long long frames, StepsOf steps_of, StormSteps* played);

    std::filesystem::path base_;
};

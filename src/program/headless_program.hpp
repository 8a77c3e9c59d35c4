#pragma once

#include <filesystem>
#include <vector>

#include "app/app.hpp"
#include "app/event_script.hpp"
#include "media/scripted_platform.hpp"
#include "media/system_font.hpp"
#include "text/bitmap_font.hpp"

// The whole program without a window or sound card: its resources read from
// a base folder (its assets/, levels/ and settings.json), the App on the
// program's first screen, an offscreen screen like the window's, and input
// handed over by a script or a test.
class HeadlessProgram {
public:
    explicit HeadlessProgram(const std::filesystem::path& base);
    explicit HeadlessProgram(const Paths& paths);
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // One frame as the window's loop runs it: the batch, update, draw. False
    // when the batch closed the window (the current scene has kept its work).
    bool frame(const std::vector<Event>& batch);
    // One frame of scripted steps: the pointer, buttons and modifiers the
    // scenes read are those after the steps, as the window's are once its
    // events are taken.
    bool frame(const std::vector<ScriptStep>& steps);

    ScriptedPlatform platform;
    Paths paths;
    BitmapFont font;
    SystemFont system_font;
    Resources res;
    App app;
    Surface screen;
    ReplayState input;
    long long frames_run = 0;
};

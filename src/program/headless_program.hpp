#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/app.hpp"
#include "script/event_script.hpp"
#include "media/scripted_platform.hpp"
#include "media/system_font.hpp"
#include "program/first_scene.hpp"
#include "text/bitmap_font.hpp"

// What a headless run changes from the program a user starts.
struct HeadlessOptions {
    // The screen the run starts on; an empty factory starts on none, for a
    // caller that stores its own scene in app.scene.
    SceneFactory first_scene = make_first_scene;
    // The user settings file instead of the base folder's settings.json; an
    // empty path reads none, so the settings are the defaults.
    std::optional<std::filesystem::path> settings_file;
    // The palette's and the player icons' pictures. A run that never draws
    // goes without: loading them is most of its start-up.
    bool pictures = true;
};

// The whole program without a window or sound card: its resources read from
// a base folder (its assets/, levels/ and settings.json), the App on its
// first screen, an offscreen screen like the window's, and input handed over
// by a script or a test. The tools' headless commands and the tests run the
// program through it.
class HeadlessProgram {
public:
    explicit HeadlessProgram(const std::filesystem::path& base, HeadlessOptions options = {});
    explicit HeadlessProgram(const Paths& paths, HeadlessOptions options = {});
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // One frame as the window's loop runs it: the batch, update, draw. False
    // when the batch closed the window (the current scene has kept its work).
    bool frame(const std::vector<Event>& batch);
    // One frame of scripted steps: the pointer, buttons and modifiers the
    // scenes read are those after the steps, as the window's are once its
    // events are taken.
    bool frame(const std::vector<ScriptStep>& steps);
    // The first part of a frame, the batch and the update, for a run that
    // draws only some frames; false, with no update, when the batch closed
    // the window.
    bool step(const std::vector<Event>& batch);
    // The rest of a frame: the screen cleared and drawn by the current scene.
    void paint();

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

/*
 * Draws a storm's input from one random generator, writing each step as a line of script and
 * reading it back with the script parser. A frame is zero to three actions, and an action may
 * append several steps, such as a move followed by a button press. Each draw advances the
 * generator, so the order of the draws is part of what makes a seed repeatable.
 */
#include "monkey_input.hpp"

#include "playtest/playtest.hpp"

std::vector<ScriptStep> RandomInput::frame_steps(const Scene& s) {
    const bool playtest = s.name() == Playtest::NAME;
    std::vector<ScriptStep> steps;
    int n = pick(0, 3);
    for (int i = 0; i < n; ++i) add_one(steps, s, playtest);
    return steps;
}

// Words the parser turns down add no step, and its reason is dropped.
void RandomInput::add(std::vector<ScriptStep>& out, const std::string& words) {
    std::string why;
    auto step = parse_script_step(words, why);
    if (step) out.push_back(*step);
}

void RandomInput::move_into(std::vector<ScriptStep>& out, const Scene& s) {
    const std::vector<SceneControl> controls = s.controls();
    int total = 0;
    for (const SceneControl& c : controls) total += c.weight;
    // Without controls the total is 0 and the weighted draw below would have no valid range.
    if (controls.empty() || chance(25)) {
        add(out, "move " + std::to_string(pick(-20, 1300)) + " " + std::to_string(pick(-20, 740)));
        return;
    }
    // A control is hit in proportion to its weight. With weights 3 and 1, k is 0 to 3: 0 to 2 fall
    // below zero at the first control, 3 drops to 0 there and to -1 at the second.
    int k = pick(0, total - 1);
    for (const SceneControl& c : controls) {
        if ((k -= c.weight) < 0) {
            add(out, "move " + std::to_string(pick(c.area.x, c.area.right() - 1)) + " " +
                         std::to_string(pick(c.area.y, c.area.bottom() - 1)));
            return;
        }
    }
}

std::string RandomInput::some_text() {
    static const std::vector<std::string> pieces = {
        "a", "Z", "7", " ", "é", "日本", "\xF0\x9F\x98\x80", "\\x01", "\\t", "\xE2\x80\x8B", "%", "Level\\sname",
        "\xCD\xB8", "\xC2\xA0", "\\xff"};
    if (chance(3)) return std::string(pick(30, 60), 'w');
    return pieces[pick(0, static_cast<int>(pieces.size()) - 1)];
}

void RandomInput::add_one(std::vector<ScriptStep>& out, const Scene& s, bool playtest) {
    static const char* BUTTONS[] = {"left", "left", "left", "middle", "right"};
    static const char* KEYS[] = {"Escape", "Return", "Space", "Tab", "e", "Backspace", "Left", "Right",
                                 "Up", "Down", "KP_Enter", "s", "a", "Delete"};
    int roll = pick(0, 999);
    if (roll < 2) {
        add(out, "quit");
    } else if (roll < 300) {
        move_into(out, s);
        add(out, std::string("down ") + BUTTONS[pick(0, 4)]);
        // The button is drawn afresh, so it may not be the one pressed; without this step the
        // press lasts into later frames, which makes drags.
        if (chance(60)) add(out, std::string("up ") + BUTTONS[pick(0, 4)]);
    } else if (roll < 500) {
        move_into(out, s);
    } else if (roll < 560) {
        add(out, "wheel " + std::to_string(pick(-4, 4)));
    } else if (roll < 600) {
        add(out, std::string("up ") + BUTTONS[pick(0, 4)]);
    } else if (roll < 630) {
        // The modifiers a frame's keys see are those held after its
        // steps, as the window reports them: the release comes later.
        add(out, "hold ctrl");
        add(out, "key s");
    } else if (roll < 640) {
        add(out, "release ctrl");
    } else if (roll < 820) {
        // Escape leaves most screens; keep it rare enough to get somewhere.
        std::string key = KEYS[pick(0, 13)];
        if (key == "Escape" && !playtest && chance(50)) key = "Right";
        add(out, "key " + key);
        if (key == "Space") add(out, "text \\s");
        if (key == "e" || key == "s" || key == "a") add(out, "text " + key);
        if (chance(50)) add(out, "keyup " + key);
    } else {
        add(out, "text " + some_text());
    }
}

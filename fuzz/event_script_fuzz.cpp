// A drive script from anywhere: parsing refuses a bad line with a reason,
// and every script that parses, written back a step a line as the recorder
// writes its lines, parses again to the same steps on the same frames.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/event_script.hpp"
#include "fuzz_check.hpp"

namespace {

bool same_event(const Event& a, const Event& b) {
    return a.type == b.type && a.key == b.key && a.text == b.text && a.x == b.x && a.y == b.y &&
           a.button == b.button && a.held_left == b.held_left && a.held_middle == b.held_middle &&
           a.held_right == b.held_right && a.wheel_y == b.wheel_y;
}

bool same_step(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && same_event(a.event, b.event) && a.text == b.text && a.ctrl == b.ctrl &&
           a.down == b.down;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<EventScript> script = parse_event_script(text, error);
    if (!script) {
        FUZZ_CHECK(!error.empty(), "a script was refused without a reason");
        return 0;
    }

    std::string written;
    ReplayState state;
    for (const auto& [frame, steps] : script->frames) {
        for (const ScriptStep& step : steps) written += script_line({frame, step});
        replay_frame(steps, state);
    }
    std::string again_error;
    const std::optional<EventScript> again = parse_event_script(written, again_error);
    FUZZ_CHECK(again.has_value(), "the steps written back do not parse");
    FUZZ_CHECK(again->frames.size() == script->frames.size(), "the steps written back fall on other frames");
    auto it = again->frames.begin();
    for (const auto& [frame, steps] : script->frames) {
        FUZZ_CHECK(it->first == frame && it->second.size() == steps.size(),
                   "the steps written back fall on other frames");
        for (std::size_t i = 0; i < steps.size(); ++i)
            FUZZ_CHECK(same_step(steps[i], it->second[i]), "a step written back parses as another step");
        ++it;
    }
    return 0;
}

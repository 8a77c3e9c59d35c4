#include "media/letterbox.hpp"

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t floor_div64(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Positions far beyond any screen are held there, so that the products of
// the mapping stay well inside 64 bits.
constexpr std::int64_t POINTER_LIMIT = 1'000'000;

Size at_least_one(Size s) { return Size{std::max(s.w, 1), std::max(s.h, 1)}; }

// The largest size of the picture's aspect ratio within room, its sides
// rounded down so that it never overflows room.
Size largest_within(Size picture, Size room) {
    const std::int64_t pw = picture.w, ph = picture.h;
    if (room.w * ph <= room.h * pw) return Size{room.w, static_cast<int>(room.w * ph / pw)};
    return Size{static_cast<int>(room.h * pw / ph), room.h};
}

}  // namespace

Rect letterbox_area(Size picture, Size output) noexcept {
    picture = at_least_one(picture);
    output = at_least_one(output);
    const std::int64_t pw = picture.w, ph = picture.h;
    // Rounded to the nearest pixel on the side that does not fill the output,
    // so that a window one pixel off the picture's ratio shows no bar.
    if (output.w * ph <= output.h * pw) {
        const int h = std::max(1, static_cast<int>((2 * output.w * ph + pw) / (2 * pw)));
        return Rect{0, (output.h - h) / 2, output.w, h};
    }
    const int w = std::max(1, static_cast<int>((2 * output.h * pw + ph) / (2 * ph)));
    return Rect{(output.w - w) / 2, 0, w, output.h};
}

Point picture_point(Point window_point, Size picture, Size window, Size output) noexcept {
    picture = at_least_one(picture);
    window = at_least_one(window);
    output = at_least_one(output);
    const Rect area = letterbox_area(picture, output);
    // Through the centre of the window pixel, as the stretch samples it, so
    // that a click lands on the very picture pixel shown under it. A centre on
    // the edge between two picture pixels takes the one above or to the left,
    // as the stretch does.
    const auto map = [](std::int64_t p, int win, int out, int start, int extent, int pic) {
        p = std::clamp(p, -POINTER_LIMIT, POINTER_LIMIT);
        const std::int64_t twice_output = (2 * p + 1) * out - 2 * std::int64_t{start} * win;
        return static_cast<int>(floor_div64(twice_output * pic - 1, 2 * std::int64_t{win} * extent));
    };
    return Point{map(window_point.x, window.w, output.w, area.x, area.w, picture.w),
                 map(window_point.y, window.h, output.h, area.y, area.h, picture.h)};
}

Size smallest_window(Size picture) noexcept {
    picture = at_least_one(picture);
    return at_least_one(Size{picture.w / 4, picture.h / 4});
}

Size opening_size(Size picture, Size usable, Size frame) noexcept {
    picture = at_least_one(picture);
    const Size room{usable.w - frame.w, usable.h - frame.h};
    if (room.w >= picture.w && room.h >= picture.h) return picture;
    const Size smallest = smallest_window(picture);
    if (room.w < smallest.w || room.h < smallest.h) return smallest;
    return largest_within(picture, room);
}

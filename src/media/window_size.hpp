#pragma once

// The window's size in pixels: the media layer lays its window-sized layers
// out on it, and every screen above draws on it.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

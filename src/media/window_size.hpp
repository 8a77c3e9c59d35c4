#pragma once

// The picture's size in pixels: the media layer lays its picture-sized layers
// out on it, and every screen above draws on it. The window shows the picture
// scaled to its own size.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

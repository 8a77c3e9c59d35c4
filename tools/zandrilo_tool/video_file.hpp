#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "media/surface.hpp"

// A video of the play-test's frames: H.264 in an MP4 file, 60 frames a
// second, which browsers and chat apps play. Encoded by FFmpeg's libraries.
// The file is written beside its name and renamed into place by finish(),
// so a video cut short leaves nothing under that name.
class VideoFile {
public:
    // Opens the encoder for frames of w x h; nullptr, with the reason in
    // error, when it cannot be opened or the file's folder takes no file.
    static std::unique_ptr<VideoFile> open(const std::filesystem::path& path, int w, int h, std::string& error);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Adds the next frame; false when the encoder or the disk refused it.
    bool add(const Surface& frame);
    // Ends the video and puts it in place; empty when it worked, else why not.
    std::string finish();

    long long frames() const;

private:
    struct Encoder;
    explicit VideoFile(std::unique_ptr<Encoder> encoder);
    std::unique_ptr<Encoder> encoder_;
};

// Reading a video back, for checks: its size, rate and number of frames, and
// the pictures of the frames asked for.
struct VideoFacts {
    int width = 0;
    int height = 0;
    double frame_rate = 0.0;
    long long frames = 0;
    std::string codec;
};
// nullopt-like: facts with width 0 when the file cannot be read. Each frame
// number of pictures (from 1) gets that frame's picture.
VideoFacts read_video_facts(const std::filesystem::path& path, const std::map<long long, Surface*>& pictures = {});

inline constexpr int VIDEO_FPS = 60;

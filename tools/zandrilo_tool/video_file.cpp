#include "video_file.hpp"

#include <unistd.h>

#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <libyuv/convert_from_argb.h>

#include "writable_paths.hpp"
#include "media/image.hpp"
#include "storage/files/atomic_write.hpp"
#include "storage/files/temp_files.hpp"

// Owners of FFmpeg's objects; named, as the encoder's fields use them.
namespace video_owners {

struct FormatCloser {
    void operator()(AVFormatContext* f) const {
        if (f && f->pb && !(f->oformat && (f->oformat->flags & AVFMT_NOFILE))) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
struct InputCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

std::string av_message(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace video_owners

using namespace video_owners;

// A video takes minutes and megabytes: Ctrl+C or a SIGTERM while it is
// written removes its temporary file before the process ends as the signal
// ends it. The tool writes one video at a time; the path is kept where the
// handler reaches it without allocating.
namespace video_interrupt {

char temp_path[PATH_MAX + 1];
volatile std::sig_atomic_t armed = 0;
constexpr int SIGNALS[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

extern "C" void remove_temp_and_end(int signal) {
    if (armed) ::unlink(temp_path);
    struct sigaction as_default {};
    as_default.sa_handler = SIG_DFL;
    ::sigaction(signal, &as_default, nullptr);
    // Delivered when the handler returns: the process ends by the signal.
    ::raise(signal);
}

class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const std::filesystem::path& temp) {
        if (temp.native().size() >= sizeof temp_path) return;
        std::memcpy(temp_path, temp.c_str(), temp.native().size() + 1);
        armed = 1;
        struct sigaction handler {};
        handler.sa_handler = remove_temp_and_end;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < 2; ++i) {
            ::sigaction(SIGNALS[i], nullptr, &previous[i]);
            // A signal the tool was started to ignore (a job started in the
            // background) stays ignored.
            if (previous[i].sa_handler != SIG_IGN) ::sigaction(SIGNALS[i], &handler, nullptr);
        }
        installed_ = true;
    }
    ~RemovedOnInterrupt() {
        if (!installed_) return;
        armed = 0;
        for (std::size_t i = 0; i < 2; ++i) ::sigaction(SIGNALS[i], &previous[i], nullptr);
    }
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    bool installed_ = false;
};

}  // namespace video_interrupt

namespace {

// Pictures waiting for the encoder: enough to keep it fed while the next
// picture is drawn, few enough to stay small (1.4 MB each).
constexpr int FRAMES_QUEUED = 4;

}  // namespace

// The encoder runs on a thread of its own: add() converts a picture to the
// encoder's colour planes and queues them, so that the caller draws the next
// frames while the ones before are encoded (x264 spreads that over its own
// threads). The conversion reads the picture while it is still in the cache
// and writes 1.5 bytes a pixel, where a copy for the encoder's thread to
// convert wrote 4. Only the encoder's thread touches the codec and the file
// until finish() has stopped it.
struct VideoFile::Encoder {
    std::filesystem::path path;
    std::filesystem::path temp;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    std::vector<std::unique_ptr<AVFrame, FrameCloser>> pool;  // converted pictures
    std::unique_ptr<AVPacket, PacketCloser> packet;
    AVStream* stream = nullptr;
    long long frames = 0;   // added, counted by the caller's thread
    long long encoded = 0;  // sent to the encoder, counted by its thread
    bool finished = false;
    std::unique_ptr<video_interrupt::RemovedOnInterrupt> removed_on_interrupt;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<AVFrame*> spare;  // of the pool, free to convert into
    std::deque<AVFrame*> queued;  // converted, in order
    bool closing = false;
    bool failed = false;          // the encoder or the file refused a frame
    std::thread thread;

    ~Encoder() { stop(); }

    // A frame of the pool to convert into; null once the encoder has failed.
    AVFrame* take_spare() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !spare.empty() || failed; });
        if (failed) return nullptr;
        AVFrame* picture = spare.back();
        spare.pop_back();
        return picture;
    }
    void queue(AVFrame* picture) {
        {
            std::lock_guard lock(mutex);
            queued.push_back(picture);
        }
        changed.notify_all();
    }

    // The thread's work: every queued frame, in order, until stop().
    void encode_queued() {
        bool ok = true;
        for (;;) {
            AVFrame* picture = nullptr;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !queued.empty() || closing; });
                if (queued.empty()) return;
                picture = queued.front();
                queued.pop_front();
            }
            ok = ok && encode(picture);
            {
                std::lock_guard lock(mutex);
                spare.push_back(picture);
                failed = !ok;
            }
            changed.notify_all();
        }
    }
    // Encodes what is queued and ends the thread.
    void stop() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    // Hands one frame to the encoder; false on an error.
    bool encode(AVFrame* frame) {
        frame->pts = encoded++;
        return avcodec_send_frame(codec.get(), frame) >= 0 && drain();
    }

    // Hands what the encoder has ready to the file; false on an error.
    bool drain() {
        for (;;) {
            const int got = avcodec_receive_packet(codec.get(), packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // Every frame lasts one frame: without it the last one would last
            // none and the file would claim a rate a little above 60.
            if (packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format.get(), packet.get()) < 0) return false;
        }
    }
};

VideoFile::VideoFile(std::unique_ptr<Encoder> encoder) : encoder_(std::move(encoder)) {}

VideoFile::~VideoFile() {
    if (encoder_) encoder_->stop();
    if (encoder_ && !encoder_->finished) {
        encoder_->format.reset();
        std::error_code ec;
        std::filesystem::remove(encoder_->temp, ec);
    }
}

long long VideoFile::frames() const { return encoder_->frames; }

std::unique_ptr<VideoFile> VideoFile::open(const std::filesystem::path& path, int w, int h, std::string& error) {
    // The libraries report every setting they chose; the tool says what matters.
    av_log_set_level(AV_LOG_ERROR);
    auto e = std::make_unique<Encoder>();
    // A link is followed to the file it leads to, which the video replaces
    // while the link stays a link, as a saved level's link does.
    e->path = path;
    std::error_code link_ec;
    if (std::filesystem::is_symlink(path, link_ec)) {
        e->path = std::filesystem::canonical(path, link_ec);
        if (link_ec) {
            error = path.string() + ": cannot be written: " + link_ec.message();
            return nullptr;
        }
    }
    std::filesystem::path dir = e->path.parent_path();
    if (dir.empty()) dir = ".";
    e->temp = dir / temp_file_name(e->path.filename().string());
    // What a killed run of the tool left, as a save clears what a killed save left.
    remove_stale_temp_files(dir, e->path.filename().string());
    e->removed_on_interrupt = std::make_unique<video_interrupt::RemovedOnInterrupt>(e->temp);

    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) {
        error = "no H.264 encoder in this system's FFmpeg libraries";
        return nullptr;
    }
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", e->temp.c_str()) < 0 || !format) {
        error = "the MP4 writer of FFmpeg cannot be opened";
        return nullptr;
    }
    e->format.reset(format);
    e->stream = avformat_new_stream(format, nullptr);
    e->codec.reset(avcodec_alloc_context3(codec));
    if (!e->stream || !e->codec) {
        error = "out of memory";
        return nullptr;
    }
    AVCodecContext* c = e->codec.get();
    c->width = w;
    c->height = h;
    c->time_base = AVRational{1, VIDEO_FPS};
    c->framerate = AVRational{VIDEO_FPS, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;  // what every player takes
    c->gop_size = 2 * VIDEO_FPS;
    // x264 then sizes its own threads by the cores it finds (frame threads,
    // half as many again as cores), which encode while the frames after are
    // drawn and converted. One or two threads, or sliced threads, cost the
    // same CPU time within the noise and sliced threads make the file 7 %
    // larger: the count is left to x264.
    c->thread_count = 0;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The fastest preset: at the same quality target, flat colours and hard
    // edges cost few bits even without the slower presets' searches. It
    // already turns off what the other speed options would (B-frames, the
    // lookahead, CABAC, deblocking, trellis, adaptive quantisation); 4:2:0
    // stays, as browsers need it.
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    // A constant quantiser of 17, the quality target of the former constant
    // quality 20 in another form: on every sample level that setting settled
    // at 17 for P-frames and 14 for key frames, which is what x264 gives key
    // frames under 17 too. Constant quality weighed each frame first on a
    // half-size copy, on the thread that hands frames to x264: about 1 ms of
    // the 9 to 10 a frame cost, and it held up x264's own threads. The files
    // come out about a tenth larger.
    av_opt_set(c->priv_data, "qp", "17", 0);
    if (const int r = avcodec_open2(c, codec, nullptr); r < 0) {
        error = "the H.264 encoder refused the frames: " + av_message(r);
        return nullptr;
    }
    avcodec_parameters_from_context(e->stream->codecpar, c);
    e->stream->time_base = c->time_base;
    if (const int r = avio_open(&format->pb, e->temp.c_str(), AVIO_FLAG_WRITE); r < 0) {
        error = path.string() + ": cannot be written: " + av_message(r);
        return nullptr;
    }
    // The index at the front, so that a browser plays it while it loads.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (header < 0) {
        error = path.string() + ": cannot be written: " + av_message(header);
        std::error_code ec;
        e->format.reset();
        std::filesystem::remove(e->temp, ec);
        return nullptr;
    }
    e->packet.reset(av_packet_alloc());
    if (!e->packet) {
        error = "out of memory";
        return nullptr;
    }
    for (int i = 0; i < FRAMES_QUEUED; ++i) {
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        if (!frame) {
            error = "out of memory";
            return nullptr;
        }
        frame->format = c->pix_fmt;
        frame->width = w;
        frame->height = h;
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            error = "out of memory";
            return nullptr;
        }
        e->spare.push_back(frame.get());
        e->pool.push_back(std::move(frame));
    }
    Encoder& started = *e;
    e->thread = std::thread([&started] { started.encode_queued(); });
    return std::unique_ptr<VideoFile>(new VideoFile(std::move(e)));
}

bool VideoFile::add(const Surface& picture) {
    Encoder& e = *encoder_;
    Surface scratch;
    const PixelRows rows = xrgb_rows(picture, scratch);
    if (!rows.data || rows.width != e.codec->width || rows.height != e.codec->height) return false;
    AVFrame* frame = e.take_spare();
    if (!frame) return false;
    // The encoder may keep its own reference to the frame's pixels; a frame
    // it still holds is copied before it is written again.
    if (av_frame_make_writable(frame) < 0) return false;
    // XRGB8888 words are blue, green, red, unused in memory: libyuv's ARGB.
    // It gives BT.601 studio range, as the decoders assume for an untagged
    // H.264 stream, each chroma sample the mean of its 2 x 2 pixels; about
    // 0.6 ms a frame, a quarter of swscale's nearest-pixel conversion.
    if (libyuv::ARGBToI420(rows.data, rows.pitch, frame->data[0], frame->linesize[0], frame->data[1],
                           frame->linesize[1], frame->data[2], frame->linesize[2], rows.width, rows.height) != 0)
        return false;
    ++e.frames;
    e.queue(frame);
    return true;
}

std::string VideoFile::finish() {
    Encoder& e = *encoder_;
    e.stop();
    const bool flushed = !e.failed && avcodec_send_frame(e.codec.get(), nullptr) >= 0 && e.drain();
    if (!flushed || av_write_trailer(e.format.get()) < 0) return cannot_be_written(e.path);
    if (avio_closep(&e.format->pb) < 0) return cannot_be_written(e.path);
    // On disk before it takes the name, as a saved level is.
    if (!sync_file(e.temp)) return cannot_be_written(e.path);
    std::error_code ec;
    std::filesystem::rename(e.temp, e.path, ec);
    if (ec) return e.path.string() + ": cannot be written: " + ec.message();
    e.finished = true;
    e.removed_on_interrupt.reset();
    return {};
}

VideoFacts read_video_facts(const std::filesystem::path& path, const std::map<long long, Surface*>& pictures) {
    av_log_set_level(AV_LOG_ERROR);
    VideoFacts facts;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return facts;
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return facts;
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return facts;
    AVStream* stream = raw->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) return facts;
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(codec.get(), stream->codecpar);
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return facts;
    facts.codec = decoder->name;
    facts.frame_rate = av_q2d(stream->avg_frame_rate);

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    const auto take = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            if (const auto wanted = pictures.find(facts.frames + 1); wanted != pictures.end() && wanted->second) {
                Surface& picture = *wanted->second;
                picture = Surface::create_opaque(frame->width, frame->height);
                Surface scratch;
                const PixelRows rows = xrgb_rows(picture, scratch);
                std::unique_ptr<SwsContext, ScalerCloser> back(
                    sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_BGR0, SWS_BICUBIC, nullptr, nullptr, nullptr));
                std::uint8_t* planes[1] = {const_cast<std::uint8_t*>(rows.data)};
                const int pitches[1] = {rows.pitch};
                if (back) sws_scale(back.get(), frame->data, frame->linesize, 0, frame->height, planes, pitches);
            }
            facts.width = frame->width;
            facts.height = frame->height;
            ++facts.frames;
        }
    };
    while (av_read_frame(raw, packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0) take();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(codec.get(), nullptr);
    take();
    return facts;
}

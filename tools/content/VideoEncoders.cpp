/*
 * Converts ARGB pixels into 4:2:0 pictures and encodes sequences of them as complete WebM or Ogg
 * Theora files. On the WebM path the pictures become a list of compressed frames, which nested
 * EBML buffers then wrap from the innermost element outwards. On the Theora path the encoder's
 * packets pass through an Ogg stream, whose pages are appended to one byte vector. Both paths
 * build the file in memory and hand it to WriteOutputFile last, so an encoder failure comes before
 * any output. The first picture sets the size, and the others must have the same even width and
 * height.
 */
#include "tools/content/VideoEncoders.h"

#include "tools/content/OutputFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

namespace hx::tools
{
namespace
{
// Rounds to the nearest integer before limiting, so 125.93 gives 126 and 300.2 gives 255; the cast
// then never wraps.
std::uint8_t Clamp(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Alpha is dropped and the channels stay on the 0 to 255 scale: 0x80FF4020 gives 255, 64 and 32.
void Channels(std::uint32_t argb, double& r, double& g, double& b)
{
    r = (argb >> 16) & 0xFF;
    g = (argb >> 8) & 0xFF;
    b = argb & 0xFF;
}

// EBML: element ids carry their own length marker; sizes are written as 8-byte numbers so a
// parent's size is known once its children are written.
class CEbml
{
public:
    // The byte count follows from the value, because an id's top byte holds its length marker and
    // is never zero: 0xAE takes one byte, 0x42F7 two, 0x2AD7B1 three and 0x1A45DFA3 four. The
    // highest byte goes first.
    void Id(std::uint32_t id)
    {
        int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
        for (int i = bytes - 1; i >= 0; --i)
            m_Bytes.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
    }
    // The leading 0x01 announces an eight-byte size, which leaves seven bytes for the value: a
    // size of 4 is written 01 00 00 00 00 00 00 04.
    void Size(std::uint64_t size)
    {
        m_Bytes.push_back(0x01);
        for (int i = 6; i >= 0; --i)
            m_Bytes.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    }
    // The payload is always eight bytes, even for a small value, so an element takes 16 bytes
    // besides its id.
    void Unsigned(std::uint32_t id, std::uint64_t value)
    {
        Id(id);
        Size(8);
        for (int i = 7; i >= 0; --i)
            m_Bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // Copies the bit pattern of the double into an integer, so that Unsigned writes it highest
    // byte first, as EBML wants an eight-byte float.
    void Float(std::uint32_t id, double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        Unsigned(id, bits);
    }
    void Text(std::uint32_t id, const std::string& text)
    {
        Id(id);
        Size(text.size());
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }
    // The child's bytes are copied, so it must be complete before this call; what is added to it
    // later does not reach the parent.
    void Child(std::uint32_t id, const CEbml& child)
    {
        Id(id);
        Size(child.m_Bytes.size());
        m_Bytes.insert(m_Bytes.end(), child.m_Bytes.begin(), child.m_Bytes.end());
    }
    void Raw(const std::uint8_t* data, std::size_t size) { m_Bytes.insert(m_Bytes.end(), data, data + size); }
    std::size_t Length() const { return m_Bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
};

struct EncodedFrame
{
    // Counted from the start of the video.
    std::int64_t timeMs = 0;
    bool key = false;
    std::vector<std::uint8_t> data;
};

// Compresses the pictures in one pass and appends the packets to out in the order the encoder
// gives them. The caller must have checked that there is a first frame and that fps is positive.
// The input image is allocated once from the first picture's size, so a picture of another size
// would not match its planes.
bool EncodeVp8(const std::vector<YuvPicture>& frames, int fps, std::vector<EncodedFrame>& out,
               std::string& error)
{
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
    {
        error = "no VP8 encoder configuration";
        return false;
    }
    config.g_w = static_cast<unsigned>(frames.front().width);
    config.g_h = static_cast<unsigned>(frames.front().height);
    // One tick is one frame, so the frame index serves as the timestamp and each frame lasts 1
    // tick.
    config.g_timebase.num = 1;
    config.g_timebase.den = fps;
    // In kilobits per second.
    config.rc_target_bitrate = 800;
    // Without lookahead the encoder holds no frames back to plan ahead.
    config.g_lag_in_frames = 0;
    config.kf_mode = VPX_KF_AUTO;
    config.kf_max_dist = static_cast<unsigned>(fps); // a key frame each second, so looping seeks stay short
    config.g_threads = 1;
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
    {
        error = "cannot start the VP8 encoder";
        return false;
    }
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, config.g_w, config.g_h, 1);
    bool ok = true;
    // Takes every packet that is ready and must run after each encode call, since the packet
    // memory belongs to the codec and is valid only until the next one; the data is therefore
    // copied. Times are worked out from the frame index, not summed, so rounding does not build
    // up: at 30 fps frames 1, 2 and 3 fall at 33, 66 and 100 ms.
    auto drain = [&]()
    {
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter))
        {
            // The encoder can also return packets that hold no picture data, such as statistics.
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            EncodedFrame frame;
            frame.timeMs = packet->data.frame.pts * 1000 / fps;
            frame.key = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            const auto* bytes = static_cast<const std::uint8_t*>(packet->data.frame.buf);
            frame.data.assign(bytes, bytes + packet->data.frame.sz);
            out.push_back(std::move(frame));
        }
    };
    for (std::size_t i = 0; i < frames.size() && ok; ++i)
    {
        const YuvPicture& picture = frames[i];
        // Copied row by row because the image's stride may be larger than the picture's width.
        for (int row = 0; row < picture.height; ++row)
            std::memcpy(image.planes[0] + row * image.stride[0], &picture.y[std::size_t(row * picture.width)],
                        std::size_t(picture.width));
        for (int row = 0; row < picture.height / 2; ++row)
        {
            std::memcpy(image.planes[1] + row * image.stride[1],
                        &picture.cb[std::size_t(row * picture.width / 2)], std::size_t(picture.width / 2));
            std::memcpy(image.planes[2] + row * image.stride[2],
                        &picture.cr[std::size_t(row * picture.width / 2)], std::size_t(picture.width / 2));
        }
        // Decoding can start only at a key frame, and MuxWebM opens its first cluster with this
        // one.
        const vpx_enc_frame_flags_t flags = i == 0 ? VPX_EFLAG_FORCE_KF : 0;
        ok = vpx_codec_encode(&codec, &image, static_cast<vpx_codec_pts_t>(i), 1, flags,
                              VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK;
        drain();
    }
    // A null image tells the encoder that the input has ended; the drain after it collects what
    // was still pending.
    ok = ok && vpx_codec_encode(&codec, nullptr, 0, 1, 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK;
    drain();
    // The message is read while the codec context still exists; the image and the context are then
    // released on success and failure alike.
    if (!ok)
        error = std::string("VP8 encoding failed: ") + vpx_codec_error(&codec);
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    return ok;
}

// Each element is filled before it is added to its parent. The cues come last in the segment,
// because their positions are known only as the clusters are laid down.
std::vector<std::uint8_t> MuxWebM(const std::vector<EncodedFrame>& frames, int width, int height, int fps,
                                  std::int64_t durationMs)
{
    CEbml header;
    header.Unsigned(0x4286, 1);
    header.Unsigned(0x42F7, 1);
    header.Unsigned(0x42F2, 4);
    header.Unsigned(0x42F3, 8);
    header.Text(0x4282, "webm");
    header.Unsigned(0x4287, 2);
    header.Unsigned(0x4285, 2);

    CEbml info;
    info.Unsigned(0x2AD7B1, 1000000); // timecodes in milliseconds
    info.Float(0x4489, static_cast<double>(durationMs));
    info.Text(0x4D80, "hx_content");
    info.Text(0x5741, "hx_content");

    CEbml video;
    video.Unsigned(0xB0, static_cast<std::uint64_t>(width));
    video.Unsigned(0xBA, static_cast<std::uint64_t>(height));
    CEbml track;
    // This track number must agree with the one in each block's head and in the cue positions.
    track.Unsigned(0xD7, 1);
    track.Unsigned(0x73C5, 1);
    track.Unsigned(0x83, 1);
    track.Text(0x86, "V_VP8");
    // Frame duration in nanoseconds with the fraction dropped: 33333333 at 30 fps.
    track.Unsigned(0x23E383, static_cast<std::uint64_t>(1000000000 / fps));
    track.Child(0xE0, video);
    CEbml tracks;
    tracks.Child(0xAE, track);

    CEbml body;
    body.Child(0x1549A966, info);
    body.Child(0x1654AE6B, tracks);
    CEbml cues;
    for (std::size_t first = 0; first < frames.size();)
    {
        // A cluster runs from one key frame up to the next: with keys at 0, 30 and 60 in 75
        // frames, the clusters hold 0-29, 30-59 and 60-74. Starting at first + 1 ensures that
        // every pass takes at least one frame.
        std::size_t end = first + 1;
        while (end < frames.size() && !frames[end].key)
            ++end;
        CEbml cluster;
        const std::int64_t clusterTime = frames[first].timeMs;
        cluster.Unsigned(0xE7, static_cast<std::uint64_t>(clusterTime));
        for (std::size_t i = first; i < end; ++i)
        {
            // A block stores its time relative to the cluster in 16 signed bits, so a cluster may
            // not span more than 32767 ms. The key frame limit set in EncodeVp8 keeps it to about
            // a second. At 30 fps the thirtieth frame is at 966 ms, written 03 C6.
            const std::int64_t relative = frames[i].timeMs - clusterTime;
            // 0x81 is track 1 as a one-byte EBML number, and 0x80 in the last byte marks a key
            // frame.
            const std::uint8_t head[4] = {0x81, static_cast<std::uint8_t>(relative >> 8),
                                          static_cast<std::uint8_t>(relative & 0xFF),
                                          static_cast<std::uint8_t>(frames[i].key ? 0x80 : 0x00)};
            cluster.Id(0xA3);
            cluster.Size(4 + frames[i].data.size());
            cluster.Raw(head, 4);
            cluster.Raw(frames[i].data.data(), frames[i].data.size());
        }
        CEbml position;
        position.Unsigned(0xF7, 1);
        // The length before the cluster is appended is the cluster's offset from the start of the
        // segment's data, so this must come before body.Child adds it.
        position.Unsigned(0xF1, body.Length());
        CEbml point;
        point.Unsigned(0xB3, static_cast<std::uint64_t>(clusterTime));
        point.Child(0xB7, position);
        cues.Child(0xBB, point);
        body.Child(0x1F43B675, cluster);
        first = end;
    }
    body.Child(0x1C53BB6B, cues);

    CEbml file;
    file.Child(0x1A45DFA3, header);
    file.Child(0x18538067, body);
    return file.Bytes();
}

// With flush set, the last, partly filled page is forced out too; without it, pages appear only
// when libogg finds enough data for one. The page points into the stream's own memory, so its
// bytes are copied before the next call.
bool WriteOggPages(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    return true;
}
} // namespace

// Luma is computed for each pixel, chroma once for each 2 x 2 block. The weights map 0 to 255 onto
// studio range: black gives luma 16, and white gives 16 + 219 = 235.
YuvPicture ColourPicture(const std::vector<std::uint32_t>& argb, int width, int height)
{
    YuvPicture picture;
    picture.width = width;
    picture.height = height;
    picture.y.resize(std::size_t(width * height));
    picture.cb.resize(std::size_t(width * height / 4));
    picture.cr.resize(std::size_t(width * height / 4));
    for (int i = 0; i < width * height; ++i)
    {
        double r, g, b;
        Channels(argb[std::size_t(i)], r, g, b);
        picture.y[std::size_t(i)] = Clamp(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255);
    }
    for (int row = 0; row < height / 2; ++row)
        for (int column = 0; column < width / 2; ++column)
        {
            double sr = 0, sg = 0, sb = 0;
            // Averages the block's four pixels: k / 2 picks the row and k % 2 the column, so k = 3
            // is the lower right one.
            for (int k = 0; k < 4; ++k)
            {
                double r, g, b;
                Channels(argb[std::size_t((2 * row + k / 2) * width + 2 * column + k % 2)], r, g, b);
                sr += r / 4;
                sg += g / 4;
                sb += b / 4;
            }
            const std::size_t at = std::size_t(row * width / 2 + column);
            // A block of pure blue gives cb 128 + 112 = 240 and cr 128 - 18.214, rounded to 110.
            picture.cb[at] = Clamp(128 + (-37.797 * sr - 74.203 * sg + 112.0 * sb) / 255);
            picture.cr[at] = Clamp(128 + (112.0 * sr - 93.786 * sg - 18.214 * sb) / 255);
        }
    return picture;
}

// An alpha of 128 becomes 16 + 109.93, rounded to 126. Chroma of 128 carries no colour, so the
// picture decodes to grey.
YuvPicture AlphaPicture(const std::vector<std::uint32_t>& argb, int width, int height)
{
    YuvPicture picture;
    picture.width = width;
    picture.height = height;
    picture.y.resize(std::size_t(width * height));
    picture.cb.assign(std::size_t(width * height / 4), 128);
    picture.cr.assign(std::size_t(width * height / 4), 128);
    for (int i = 0; i < width * height; ++i)
        picture.y[std::size_t(i)] = Clamp(16 + (argb[std::size_t(i)] >> 24) * 219.0 / 255);
    return picture;
}

bool WriteWebM(const std::string& path, const std::vector<YuvPicture>& frames, int fps, std::string& error)
{
    if (frames.empty() || fps <= 0)
    {
        error = "a video needs at least one frame and a positive frame rate";
        return false;
    }
    std::vector<EncodedFrame> encoded;
    if (!EncodeVp8(frames, fps, encoded, error))
        return false;
    if (encoded.empty())
    {
        error = "the VP8 encoder gave no frames";
        return false;
    }
    // Multiplying before dividing keeps the milliseconds: 75 frames at 30 fps last 2500.
    const std::int64_t duration = static_cast<std::int64_t>(frames.size()) * 1000 / fps;
    return WriteOutputFile(path, MuxWebM(encoded, frames.front().width, frames.front().height, fps, duration),
                           error);
}

// Pads the pictures to the size Theora codes, then sends each through the encoder and the Ogg
// stream in turn. The three header packets must be out before the first frame goes in.
bool WriteTheora(const std::string& path, const std::vector<YuvPicture>& frames, int fps, std::string& error)
{
    if (frames.empty() || fps <= 0)
    {
        error = "a video needs at least one frame and a positive frame rate";
        return false;
    }
    const int width = frames.front().width, height = frames.front().height;
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the frame is rounded up, 100 to 112 while 64 stays 64;
    // the pic_ fields tell the player which part to show.
    info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // A target bitrate of zero makes the encoder work to the quality value, on a scale from 0 to
    // 63.
    info.target_bitrate = 0;
    info.quality = 48;
    // Five bits of the granule position count the frames since the last key frame, which bounds
    // the distance between key frames.
    info.keyframe_granule_shift = 5;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (encoder == nullptr)
    {
        error = "cannot start the Theora encoder";
        return false;
    }
    ogg_stream_state stream;
    // The serial number only has to be unique within the file, which holds a single stream.
    ogg_stream_init(&stream, 0x48584354);
    std::vector<std::uint8_t> bytes;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&stream, &packet);
        // The first header alone on the first page, as Ogg players expect to identify the stream.
        if (first)
            WriteOggPages(stream, bytes, true);
        first = false;
    }
    // Ends the page after the remaining headers, so that video data starts on a fresh one, as the
    // Ogg mapping of Theora requires.
    WriteOggPages(stream, bytes, true);
    th_comment_clear(&comment);

    const int frameWidth = (width + 15) & ~15, frameHeight = (height + 15) & ~15;
    // The planes start out black, 16 for luma and 128 for chroma. Each frame overwrites only the
    // visible part at the top left, so the padding stays black throughout.
    std::vector<std::uint8_t> y(std::size_t(frameWidth * frameHeight), 16);
    std::vector<std::uint8_t> cb(std::size_t(frameWidth * frameHeight / 4), 128);
    std::vector<std::uint8_t> cr(std::size_t(frameWidth * frameHeight / 4), 128);
    bool ok = true;
    for (std::size_t i = 0; i < frames.size() && ok; ++i)
    {
        const YuvPicture& picture = frames[i];
        for (int row = 0; row < height; ++row)
            std::memcpy(&y[std::size_t(row * frameWidth)], &picture.y[std::size_t(row * width)],
                        std::size_t(width));
        for (int row = 0; row < height / 2; ++row)
        {
            std::memcpy(&cb[std::size_t(row * frameWidth / 2)], &picture.cb[std::size_t(row * width / 2)],
                        std::size_t(width / 2));
            std::memcpy(&cr[std::size_t(row * frameWidth / 2)], &picture.cr[std::size_t(row * width / 2)],
                        std::size_t(width / 2));
        }
        th_ycbcr_buffer buffer;
        // Each plane is given as width, height, stride and data, in the order Y, Cb, Cr.
        buffer[0] = {frameWidth, frameHeight, frameWidth, y.data()};
        buffer[1] = {frameWidth / 2, frameHeight / 2, frameWidth / 2, cb.data()};
        buffer[2] = {frameWidth / 2, frameHeight / 2, frameWidth / 2, cr.data()};
        ok = th_encode_ycbcr_in(encoder, buffer) == 0;
        // Lets the encoder mark the final packet as the end of the stream.
        const int last = i + 1 == frames.size() ? 1 : 0;
        // The encoder must be emptied of packets before it takes another frame.
        while (ok && th_encode_packetout(encoder, last, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
            WriteOggPages(stream, bytes, false);
        }
    }
    // Writes out the last partial page; the stream and the encoder are then released before the
    // result is looked at, so a failure frees them as well.
    WriteOggPages(stream, bytes, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    if (!ok)
    {
        error = "Theora encoding failed";
        return false;
    }
    return WriteOutputFile(path, bytes, error);
}
} // namespace hx::tools

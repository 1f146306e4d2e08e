#pragma once

#include "engine/video/HXMkvReader.h"
#include "engine/video/WebMFrameCursor.h"
#include "engine/video/WebMSegment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vpx/vpx_decoder.h>

namespace hx::graphics
{
// One WebM file's VP8 video track: the parsed segment, a cursor over its frames and the VP8
// decoder. The decoder's state always follows the cursor: the latest picture is the frame the
// cursor stands on, unless DecodeAhead has run (then it is the frame after it). Used by one
// thread at a time; the players hand it to a worker only while they keep their hands off it.
class CWebMDecoder
{
public:
    CWebMDecoder() = default;
    CWebMDecoder(const CWebMDecoder&) = delete;
    CWebMDecoder& operator=(const CWebMDecoder&) = delete;
    ~CWebMDecoder();

    // Opens a video from the pack file system, else from a loose file.
    bool Open(const std::string& path);
    // Opens a video from a reader that already holds its file.
    bool Open(std::unique_ptr<HXMkvReader> reader);
    void Close();
    bool IsOpen() const { return m_open; }

    // Decodes the frame under the cursor (nothing when it stands nowhere).
    void DecodeCurrent();
    // Steps to the next frame and decodes it; nothing at the end.
    void DecodeNext();
    // Decodes the frames after the current one up to the first with a non-zero duration, and
    // leaves the cursor where it was. Returns how many frames were decoded.
    int DecodeAhead();
    // Steps the cursor without decoding, to catch up with what DecodeAhead decoded.
    void Advance(int count);
    // The picture of the latest decode, or null when it gave none; valid until the next decode.
    const vpx_image_t* GetFrame() const { return m_picture; }
    // Leaves the decoder holding the picture of the frame whose window contains the time,
    // decoding from the last key frame before it when needed. Times past the end are ignored.
    void Seek(int64_t time);

    FrameWindow GetCurrentWindow() const;
    FrameWindow GetNextWindow() const;
    bool CurrentContains(int64_t time) const;
    // The window of the first frame after the current one that lasts (what DecodeAhead
    // leaves decoded); 0 and 0 when there is none.
    FrameWindow GetAheadWindow() const;

    int GetWidth() const { return m_segment.GetWidth(); }
    int GetHeight() const { return m_segment.GetHeight(); }
    // Milliseconds.
    int64_t GetDuration() const { return m_segment.GetDuration(); }

private:
    void DecodeFrame(size_t index);

    std::unique_ptr<HXMkvReader> m_reader;
    CWebMSegment m_segment;
    std::unique_ptr<CWebMFrameCursor> m_cursor;
    std::vector<uint8_t> m_frameBuffer;
    vpx_codec_ctx_t m_codec{};
    bool m_open = false;
    const vpx_image_t* m_picture = nullptr;
    bool m_oversizeLogged = false;
};
} // namespace hx::graphics

#pragma once

#include <cstdint>
#include <vector>

namespace hx::graphics
{
class HXMkvReader;

// One block of the video track: its time in milliseconds and where its first frame lies.
struct WebMFrame
{
    int64_t time = 0;
    int64_t position = 0;
    uint32_t size = 0;
    bool key = false;
};

// The parts of a WebM segment that playback needs, read once at open: the first video track
// (number, frame size), the duration in milliseconds and every block of that track that holds
// a frame, in file order. Times are converted through the segment's timecode scale.
class CWebMSegment
{
public:
    // Parses the whole file through the reader. False when it is not a WebM file, has no video
    // track or no frame of it; a file cut short keeps the frames read before the cut.
    bool Load(HXMkvReader& reader);

    uint64_t GetTrackNumber() const { return m_trackNumber; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int64_t GetDuration() const { return m_duration; }
    const std::vector<WebMFrame>& GetFrames() const { return m_frames; }
    // Times of the cue points that name the video track, in milliseconds.
    const std::vector<int64_t>& GetCueTimes() const { return m_cueTimes; }

    // Frame sizes beyond this are refused: the pixel buffer is width x height x 4 bytes.
    static constexpr int kMaxFrameSide = 16384;

private:
    uint64_t m_trackNumber = 0;
    int m_width = 0;
    int m_height = 0;
    int64_t m_duration = 0;
    std::vector<WebMFrame> m_frames;
    std::vector<int64_t> m_cueTimes;
};
} // namespace hx::graphics

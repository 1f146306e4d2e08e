/*
 * Indexes a WebM file in one parser pass, then turns the raw findings into a playable frame list.
 * IndexCallback gathers track data, blocks and cue points in ticks as the parser meets them;
 * CWebMSegment::Load afterwards picks out the video track, drops unusable blocks, converts ticks
 * to milliseconds and settles the duration. Converting last means the timecode scale and the track
 * number need not precede the blocks or cues. After a successful load the frame times never
 * decrease and the duration lies beyond the last of them.
 */
#include "engine/video/WebMSegment.h"

#include "engine/core/Log.h"
#include "engine/video/HXMkvReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <webm/callback.h>
#include <webm/webm_parser.h>

namespace hx::graphics
{
namespace
{
constexpr uint64_t kDefaultTimecodeScale = 1000000; // ns per tick: ticks are milliseconds
constexpr double kNanosecondsPerMs = 1000000.0;
constexpr double kMaxMs = 9.0e15; // keeps every time well inside int64

// One block as the parser reports it, filled in over several callbacks; position and size mean
// something only once hasFrame is set.
struct RawBlock
{
    uint64_t track = 0;
    int64_t ticks = 0;
    int64_t position = 0;
    uint64_t size = 0;
    bool key = false;
    bool hasFrame = false;
};

// Collects what playback needs while the parser walks the file. Frames are skipped, not read:
// only their place in the file is kept.
class IndexCallback : public webm::Callback
{
public:
    explicit IndexCallback(int64_t length) : m_length(length) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        // An element that claims more bytes than the file holds is passed over rather than
        // buffered; the segment and its clusters may legitimately run to the end.
        *action = webm::Action::kRead;
        if (metadata.id == webm::Id::kSegment || metadata.id == webm::Id::kCluster)
            return webm::Status(webm::Status::kOkCompleted);
        if (metadata.size != webm::kUnknownElementSize &&
            metadata.position != webm::kUnknownElementPosition &&
            metadata.header_size != webm::kUnknownHeaderSize)
        {
            // In a file of 1000 bytes, an element at 900 with an 8-byte header and a size of 200
            // has end 908 and only 92 bytes left, so it is skipped. Comparing with the remainder
            // avoids adding the claimed size, which could overflow.
            const uint64_t end = metadata.position + metadata.header_size;
            if (end > static_cast<uint64_t>(m_length) ||
                metadata.size > static_cast<uint64_t>(m_length) - end)
                *action = webm::Action::kSkip;
        }
        switch (metadata.id)
        {
        case webm::Id::kTags:
        case webm::Id::kChapters:
        case webm::Id::kCodecPrivate:
            *action = webm::Action::kSkip;
            break;
        default:
            break;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // A scale of zero would turn every time into 0, so the default is kept instead.
        if (info.timecode_scale.is_present() && info.timecode_scale.value() > 0)
            timecodeScale = info.timecode_scale.value();
        if (info.duration.is_present())
            durationTicks = info.duration.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        if (foundTrack || !entry.track_type.is_present() ||
            entry.track_type.value() != webm::TrackType::kVideo)
            return webm::Status(webm::Status::kOkCompleted);
        foundTrack = true;
        trackNumber = entry.track_number.value();
        // Without video settings the size stays 0 and Load refuses the file.
        if (entry.video.is_present())
        {
            width = entry.video.value().pixel_width.value();
            height = entry.video.value().pixel_height.value();
        }
        if (entry.default_duration.is_present())
            defaultDurationNs = entry.default_duration.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // The cap leaves room for BeginBlock to add the block's signed offset without overflow.
        m_clusterTicks = static_cast<int64_t>(std::min<uint64_t>(cluster.timecode.value(), INT64_MAX / 4));
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        *action = webm::Action::kRead;
        BeginBlock(block, block.is_key_frame);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockEnd(const webm::ElementMetadata&, const webm::SimpleBlock&) override
    {
        EndBlock();
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                              webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // Whether a grouped block is a key frame is known only once its references are read.
        BeginBlock(block, false);
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        if (m_block)
        {
            // The block is still open here, since only this callback closes a grouped one. A group
            // without references depends on no other frame, which makes it a key frame.
            m_block->key = group.references.empty();
            EndBlock();
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* bytesRemaining) override
    {
        // Only the first frame of a block is recorded; further laced frames are passed over.
        if (m_block && !m_block->hasFrame)
        {
            m_block->hasFrame = true;
            m_block->position = static_cast<int64_t>(std::min<uint64_t>(metadata.position, INT64_MAX / 2));
            m_block->size = metadata.size;
        }
        return webm::Callback::OnFrame(metadata, reader, bytesRemaining);
    }

    webm::Status OnCuePoint(const webm::ElementMetadata&, const webm::CuePoint& point) override
    {
        if (!point.time.is_present())
            return webm::Status(webm::Status::kOkCompleted);
        // One cue point can name several tracks; Load filters them by number.
        for (const auto& positions : point.cue_track_positions)
            cues.push_back({positions.value().track.value(),
                            static_cast<int64_t>(std::min<uint64_t>(point.time.value(), INT64_MAX / 4))});
        return webm::Status(webm::Status::kOkCompleted);
    }

    uint64_t timecodeScale = kDefaultTimecodeScale;
    std::optional<double> durationTicks;
    bool foundTrack = false;
    uint64_t trackNumber = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t defaultDurationNs = 0;
    std::vector<RawBlock> blocks;
    std::vector<std::pair<uint64_t, int64_t>> cues;

private:
    void BeginBlock(const webm::Block& block, bool key)
    {
        m_block = RawBlock{};
        m_block->track = block.track_number;
        // A block's timecode is relative to its cluster and may be negative: 5000 and -20 give
        // 4980.
        m_block->ticks = m_clusterTicks + block.timecode;
        m_block->key = key;
    }

    void EndBlock()
    {
        // A block without frame data is dropped. The reset below keeps a later group that has no
        // block from storing this one again.
        if (m_block && m_block->hasFrame)
            blocks.push_back(*m_block);
        m_block.reset();
    }

    int64_t m_length;
    int64_t m_clusterTicks = 0;
    std::optional<RawBlock> m_block;
};

// Cuts down to whole milliseconds: 25 ticks at a scale of 500000 are 12.5 ms, giving 12.
int64_t TicksToMs(double ticks, uint64_t scale)
{
    const double ms = ticks * static_cast<double>(scale) / kNanosecondsPerMs;
    // Written as a negation so that NaN, which fails the comparison, gives 0 just as negative
    // times do.
    if (!(ms > 0.0))
        return 0;
    return static_cast<int64_t>(std::min(ms, kMaxMs));
}
} // namespace

// Starts from an empty segment, so a second load does not append to the first. Cursors refer to
// the frame list, so none may be in use meanwhile. After a false return the track number and size
// may already be set.
bool CWebMSegment::Load(HXMkvReader& reader)
{
    *this = CWebMSegment{};
    int64_t length = 0;
    if (reader.Length(&length, nullptr) != 0)
        return false;

    IndexCallback callback(length);
    webm::WebmParser parser;
    const webm::Status status = parser.Feed(&callback, &reader);
    // An early stop is only logged: what was indexed before it is still used, and the checks below
    // decide whether that is enough.
    if (!status.completed_ok())
        CLog::Instance().Write("video", kLogWarning, "WebM parsing stopped early (status %d)",
                               static_cast<int>(status.code));

    if (!callback.foundTrack)
        return false;
    if (callback.width == 0 || callback.height == 0 || callback.width > kMaxFrameSide ||
        callback.height > kMaxFrameSide)
        return false;
    m_trackNumber = callback.trackNumber;
    m_width = static_cast<int>(callback.width);
    m_height = static_cast<int>(callback.height);

    const uint64_t scale = callback.timecodeScale;
    for (const RawBlock& block : callback.blocks)
    {
        // A frame must lie wholly inside the file: with a length of 1000, a block at 950 of size
        // 80 exceeds the 50 bytes left and is dropped. The position is tested first so that the
        // subtraction cannot go negative before its cast.
        if (block.track != m_trackNumber || block.size == 0 || block.position < 0 ||
            block.position > length || block.size > static_cast<uint64_t>(length - block.position) ||
            block.size > UINT32_MAX)
            continue;
        WebMFrame frame;
        // Block times 0, 80, 40 end up as 0, 80, 80. The cue search below and the cursor's
        // FindFrameAt are binary searches that rely on this order.
        frame.time = TicksToMs(static_cast<double>(block.ticks), scale);
        // Decode order is display order for VP8; a time running backwards is held level so that
        // every frame keeps a window of its own.
        if (!m_frames.empty())
            frame.time = std::max(frame.time, m_frames.back().time);
        frame.position = block.position;
        frame.size = static_cast<uint32_t>(block.size);
        frame.key = block.key;
        m_frames.push_back(frame);
    }
    if (m_frames.empty())
        return false;

    for (const auto& [track, ticks] : callback.cues)
    {
        if (track != m_trackNumber)
            continue;
        const int64_t time = TicksToMs(static_cast<double>(ticks), scale);
        m_cueTimes.push_back(time);
        // A cue point names a frame a decoder may start at.
        auto at = std::lower_bound(m_frames.begin(), m_frames.end(), time,
                                   [](const WebMFrame& frame, int64_t t) { return frame.time < t; });
        // Cue and block times can be compared for equality because both went through TicksToMs. A
        // cue that matches no frame changes nothing, and of frames sharing a time the first is
        // marked.
        if (at != m_frames.end() && at->time == time)
            at->key = true;
    }

    const int64_t last = m_frames.back().time;
    m_duration = callback.durationTicks ? TicksToMs(*callback.durationTicks, scale) : 0;
    if (m_duration <= last)
    {
        // No usable duration in the header (live muxing leaves it out): the last frame lasts as
        // long as the track's default frame duration, else as long as the frame before it.
        int64_t lastLength = static_cast<int64_t>(callback.defaultDurationNs / 1000000);
        // Also reached when the default duration is below 1 ms, since the division then gives 0.
        if (lastLength <= 0 && m_frames.size() > 1)
            lastLength = last - m_frames[m_frames.size() - 2].time;
        // With the last frame at 960 and a default of 40000000 ns, the duration is 960 + 40 =
        // 1000. Adding at least 1 keeps the last window from being empty and the duration from
        // being 0, which looping playback divides by.
        m_duration = last + std::max<int64_t>(lastLength, 1);
    }
    return true;
}
} // namespace hx::graphics

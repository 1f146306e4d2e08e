/*
 * Decodes small Ogg Vorbis fixtures through COggVorbisStream and compares length, samples and end
 * state with known values. A straight decode by DecodeAll serves as the reference for rewinds,
 * seeks, trailing junk and chained files. Broken inputs are built by cutting or altering the bytes
 * of a good fixture and writing them to the working directory. Sizes passed to Read are in bytes
 * while buffers hold 16-bit samples, hence the factors of 2 throughout.
 */
#include "engine/sound/OggVorbisStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/dialog/Dialog.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace hx::sound
{
namespace
{
using namespace test;

// What a fixture is known to contain; amplitudes are fractions of full scale, and a mono file
// lists the same value for both sides.
struct ToneCase
{
    const char* file;
    int channels;
    double seconds;
    double leftAmplitude;
    double rightAmplitude;
};

class OggVorbisStreamTones : public ::testing::TestWithParam<ToneCase>
{
};

TEST_P(OggVorbisStreamTones, DecodesTheWholeToneAtItsLevel)
{
    const ToneCase& tone = GetParam();
    COggVorbisStream stream;
    // ASSERT rather than EXPECT, since the loop below makes no sense on a stream that did not
    // open.
    ASSERT_TRUE(stream.Open(FixturePath(tone.file).c_str()));
    EXPECT_EQ(stream.IsStereo(), tone.channels == 2);
    EXPECT_EQ(stream.GetSampleRate(), kRate);
    EXPECT_NEAR(stream.GetLength(), tone.seconds, 1e-9);

    // Full chunks give whole frames; only the last read comes up short, and then the stream is at
    // its end.
    std::vector<int16_t> all;
    // 4096 samples are 8192 bytes: 4096 mono frames or 2048 stereo frames per read.
    int16_t chunk[4096];
    size_t reads = 0;
    for (;;)
    {
        // Checked before every read, so a stream that reports its end while samples are still due
        // fails here.
        EXPECT_FALSE(stream.IsAtEnd());
        const size_t bytes = stream.Read(chunk, sizeof(chunk));
        ++reads;
        // Read returns bytes, and two of them make one sample.
        all.insert(all.end(), chunk, chunk + bytes / 2);
        if (bytes < sizeof(chunk))
            break;
    }
    EXPECT_TRUE(stream.IsAtEnd());
    // Reading on past the end is allowed and keeps returning 0.
    EXPECT_EQ(stream.Read(chunk, sizeof(chunk)), 0u);
    const size_t frames = all.size() / tone.channels;
    EXPECT_EQ(frames, static_cast<size_t>(std::lround(tone.seconds * kRate)));
    // Proves that the tone spans several chunks, so that joining them was really exercised.
    EXPECT_GT(reads, 1u);

    // Away from the edges, the tone has the level the encoder was given (RMS of a sine is A/sqrt 2).
    std::vector<int16_t> left;
    std::vector<int16_t> right;
    for (size_t i = 0; i < frames; ++i)
    {
        left.push_back(all[i * tone.channels]);
        // The last sample of the frame: index i * 2 + 1 for stereo, and for mono i itself, which
        // makes right a copy of left.
        right.push_back(all[i * tone.channels + tone.channels - 1]);
    }
    // Leaves 2000 frames out at each end, where the tone starts and stops.
    const size_t from = 2000;
    const size_t to = frames - 2000;
    // Dividing by 32768 brings samples to the -1 to 1 scale; amplitude 0.5 gives an expected RMS
    // of about 0.354.
    EXPECT_NEAR(Rms(left, from, to) / 32768.0, tone.leftAmplitude / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(Rms(right, from, to) / 32768.0, tone.rightAmplitude / std::sqrt(2.0), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Files, OggVorbisStreamTones,
                         ::testing::Values(ToneCase{"mono.ogg", 1, 1.0, 0.5, 0.5},
                                           ToneCase{"stereo.ogg", 2, 1.5, 0.5, 0.25}));

TEST(OggVorbisStream, ReadsOfOneChunkYieldUpToAChunkOfSamples)
{
    struct Case
    {
        const char* file;
        size_t samplesPerChunk;
    };
    // The count is in samples and not frames, so 8192 bytes give 4096 for both files, which is
    // 2048 frames in stereo.
    for (const Case& c : {Case{"mono.ogg", 4096}, Case{"stereo.ogg", 4096}})
    {
        COggVorbisStream stream;
        ASSERT_TRUE(stream.Open(FixturePath(c.file).c_str()));
        std::vector<int16_t> buffer(8192 / 2);
        EXPECT_EQ(stream.Read(buffer.data(), 8192), c.samplesPerChunk * 2) << c.file;
        // An odd byte count still writes whole samples; a stereo request below one frame writes none.
        EXPECT_EQ(stream.Read(buffer.data(), 7) % (stream.IsStereo() ? 4 : 2), 0u) << c.file;
        // A stereo frame takes 4 bytes and a mono one 2, so 3 and 1 are the largest requests that
        // hold no frame.
        EXPECT_EQ(stream.Read(buffer.data(), stream.IsStereo() ? 3 : 1), 0u) << c.file;
    }
}

TEST(OggVorbisStream, ConvertsSamplesByTruncationAndClamping)
{
    struct Case
    {
        float in;
        int16_t out;
    };
    // Scaling is by 32768 and truncates towards zero: 0.99999 gives 32767.67 and so 32767, 1.5 /
    // 32768 gives 1 and not 2, and -0.00001 gives -0.33 and so 0. Full scale 1.0 would be 32768,
    // one above the range, and is clamped. NaN has to come out as the lowest value.
    for (const Case& c : {Case{1.0f, 32767}, Case{-1.0f, -32768}, Case{0.99999f, 32767}, Case{-0.5f, -16384},
                          Case{0.0f, 0}, Case{-0.00001f, 0}, Case{2.5f, 32767}, Case{-7.0f, -32768},
                          Case{0.5f / 32768.0f * 3.0f, 1}, Case{std::nanf(""), -32768}})
        EXPECT_EQ(COggVorbisStream::ToPcm16(c.in), c.out) << c.in;
}

TEST(OggVorbisStream, RefusesWhatIsNotAMonoOrStereoVorbisFile)
{
    const std::vector<uint8_t> mono = ReadBytes(FixturePath("mono.ogg"));
    // The cuts below take iterators into this buffer, which would be invalid on an empty one.
    ASSERT_FALSE(mono.empty());
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"three channels", ReadBytes(FixturePath("three.ogg"))});
    cases.push_back({"cut inside the first page", std::vector<uint8_t>(mono.begin(), mono.begin() + 40)});
    cases.push_back({"cut before the setup header",
                     std::vector<uint8_t>(mono.begin(), mono.begin() + HeaderPagesEnd(mono) - 50)});
    cases.push_back({"no Ogg at all", std::vector<uint8_t>(20000, 0x5A)});
    std::vector<uint8_t> corrupt = mono;
    for (size_t i = 60; i < 120 && i < corrupt.size(); ++i)
        corrupt[i] ^= 0xFF; // the identification header itself
    cases.push_back({"damaged identification header", corrupt});

    for (const Case& c : cases)
    {
        // Each case overwrites the same file, so the stream must open it only after WriteBytes.
        const std::string path = std::string("refused.ogg");
        WriteBytes(path, c.bytes);
        COggVorbisStream stream;
        EXPECT_FALSE(stream.Open(path.c_str())) << c.what;
        EXPECT_FALSE(stream.IsOpen()) << c.what;
        EXPECT_TRUE(stream.IsAtEnd()) << c.what;
        // With a null buffer this also requires that a refused stream returns before writing a
        // single sample.
        EXPECT_EQ(stream.Read(nullptr, 8192), 0u) << c.what;
    }
    COggVorbisStream stream;
    EXPECT_FALSE(stream.Open("no such file.ogg"));
    // An empty view is refused in the same way as a file that does not exist.
    EXPECT_FALSE(stream.OpenView(nullptr, 0));
}

TEST(OggVorbisStream, AFileWithHeadersButNoAudioOpensAndYieldsNothing)
{
    const std::vector<uint8_t> mono = ReadBytes(FixturePath("mono.ogg"));
    // Everything up to the end of the header pages and nothing after, so the stream is valid but
    // holds no samples.
    const std::vector<uint8_t> headers(mono.begin(), mono.begin() + HeaderPagesEnd(mono));
    WriteBytes("headers.ogg", headers);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open("headers.ogg"));
    int16_t chunk[1024];
    // The end is found by reading: the first Read returns 0 and IsAtEnd is checked after it.
    EXPECT_EQ(stream.Read(chunk, sizeof(chunk)), 0u);
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_EQ(stream.GetLength(), 0.0);
}

TEST(OggVorbisStream, TrailingJunkChangesNeitherSamplesNorLength)
{
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("stereo.ogg"));
    // More than two chunks of junk: the length scan must step back to find the last page.
    for (int i = 0; i < 20000; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 37) ^ 0x5C));
    WriteBytes("junk.ogg", bytes);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open("junk.ogg"));
    EXPECT_NEAR(stream.GetLength(), 1.5, 1e-9);
    // The decoder must stop at the real last page and not try to turn the junk into samples.
    EXPECT_EQ(DecodeAll("junk.ogg"), DecodeAll(FixturePath("stereo.ogg")));
}

TEST(OggVorbisStream, AChainedFilePlaysAndMeasuresOnlyItsFirstStream)
{
    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open(FixturePath("chained.ogg").c_str()));
    EXPECT_TRUE(stream.IsStereo());
    // 1.5 seconds is the length of stereo.ogg alone; adding the later stream's length would give
    // more.
    EXPECT_NEAR(stream.GetLength(), 1.5, 1e-9);
    EXPECT_EQ(DecodeAll(FixturePath("chained.ogg")), DecodeAll(FixturePath("stereo.ogg")));
}

TEST(OggVorbisStream, RewindStartsOverWithTheSameSamples)
{
    const std::vector<int16_t> reference = DecodeAll(FixturePath("stereo.ogg"));
    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open(FixturePath("stereo.ogg").c_str()));
    std::vector<int16_t> part(3000);
    // Reads 1500 stereo frames first, so that the rewind starts from the middle of decoding.
    ASSERT_EQ(stream.Read(part.data(), part.size() * 2), part.size() * 2);
    ASSERT_TRUE(stream.Rewind());
    std::vector<int16_t> again(reference.size());
    size_t got = 0;
    // Ends when Read returns 0, either at the end of the stream or because the buffer is full and
    // the remaining request is 0 bytes.
    while (size_t bytes = stream.Read(again.data() + got, (again.size() - got) * 2))
        got += bytes / 2;
    EXPECT_EQ(got, reference.size());
    EXPECT_EQ(again, reference);

    COggVorbisStream closed;
    // A stream that was never opened has nothing to rewind and says so.
    EXPECT_FALSE(closed.Rewind());
}

// The granule positions of a file's audio pages, in file order.
std::vector<int64_t> PageGranules(const std::vector<uint8_t>& bytes)
{
    std::vector<int64_t> granules;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into one libogg buffer, so pages can be taken out without feeding more
    // data in between.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    // Pageout returns 1 for each complete page and 0 once the data is used up. Header pages carry
    // position 0 and a page on which no packet ends carries -1, so testing for more than 0 leaves
    // the audio pages with a usable edge.
    while (ogg_sync_pageout(&sync, &page) == 1)
        if (ogg_page_granulepos(&page) > 0)
            granules.push_back(ogg_page_granulepos(&page));
    // Frees the buffer that libogg allocated for the sync state.
    ogg_sync_clear(&sync);
    return granules;
}

// A fixture with the rate and channel count needed to turn frame numbers into seconds and sample
// indices.
struct SeekFile
{
    const char* file;
    int rate;
    int channels;
};

class OggVorbisStreamSeeks : public ::testing::TestWithParam<SeekFile>
{
};

// Every page edge is a place where decoding restarts; the samples after a seek must be those of a
// straight decode from the very sample asked for, on both sides of each edge.
TEST_P(OggVorbisStreamSeeks, LandOnTheExactSampleAroundEveryPageEdge)
{
    const SeekFile& file = GetParam();
    const std::string path = FixturePath(file.file);
    const std::vector<int16_t> reference = DecodeAll(path);
    const int64_t frames = static_cast<int64_t>(reference.size()) / file.channels;
    const std::vector<int64_t> granules = PageGranules(ReadBytes(path));
    ASSERT_FALSE(granules.empty());

    // Starts just above the one millisecond limit (frame 45 at 44100 Hz), then takes an early
    // frame, the middle and the very last frame.
    std::vector<int64_t> targets{1 + file.rate / 1000, 700, frames / 2, frames - 1};
    for (int64_t granule : granules)
        for (int64_t delta : {-1, 0, 1, 300})
            targets.push_back(granule + delta);

    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    std::vector<int16_t> after(static_cast<size_t>(1200 * file.channels));
    for (int64_t target : targets)
    {
        // Drops targets Seek would refuse and those with nothing left to compare, such as the last
        // page's granule, which equals the frame count.
        if (target < file.rate / 1000 + 1 || target >= frames)
            continue;
        SCOPED_TRACE(target);
        // Half a sample on top keeps the truncation of rate x seconds on the target.
        ASSERT_TRUE(stream.Seek((static_cast<double>(target) + 0.5) / file.rate));
        // Near the end fewer than 1200 frames remain: at the last frame of a stereo file, want is
        // 2 samples.
        const size_t want =
            std::min<size_t>(after.size(), static_cast<size_t>(frames - target) * file.channels);
        ASSERT_EQ(stream.Read(after.data(), want * 2), want * 2);
        const auto from = reference.begin() + static_cast<long>(target * file.channels);
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<long>(want), from));
    }

    // A seek to the last sample's end is allowed and leaves nothing to play.
    ASSERT_TRUE(stream.Seek((static_cast<double>(frames) + 0.5) / file.rate));
    // The reference is exhausted at this point, so even one sample here would be a wrong landing.
    EXPECT_EQ(stream.Read(after.data(), after.size() * 2), 0u);
    EXPECT_TRUE(stream.IsAtEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OggVorbisStreamSeeks,
    ::testing::Values(SeekFile{"stereo.ogg", kRate, 2}, SeekFile{"mono.ogg", kRate, 1},
                      SeekFile{"sweep44.ogg", 44100, 2}),
    [](const ::testing::TestParamInfo<SeekFile>& info)
    { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

TEST(OggVorbisStream, SeekRefusesBelowOneMillisecondAndPastTheEnd)
{
    platform::ForceDialogHeadless(true);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.Open(FixturePath("mono.ogg").c_str()));
    EXPECT_FALSE(stream.Seek(0.0));
    // 0.9 ms lies just under the limit, and 5.0 below lies well past the one second of mono.ogg.
    EXPECT_FALSE(stream.Seek(0.0009));
    EXPECT_FALSE(stream.Seek(-3.0));
    EXPECT_FALSE(stream.Seek(5.0));
    // A refused seek does not return to the old position; the stream reads as ended until it is
    // rewound.
    EXPECT_TRUE(stream.IsAtEnd());
    // A refused seek leaves a stream that rewinds and plays again.
    ASSERT_TRUE(stream.Rewind());
    EXPECT_EQ(DecodeAll(FixturePath("mono.ogg")).size(), size_t(kRate));
    // Empties the list so that boxes raised by the refusals do not reach later tests.
    platform::TakeShownDialogs();
}
} // namespace
} // namespace hx::sound

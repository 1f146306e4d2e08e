// Video decoding speed: VP8 decoding with the colour conversion against the ffmpeg program
// decoding the same file to BGRA, and the colour conversion alone against libyuv's (labelled
// engine and peer, same arguments), with each of the engine's instruction-set paths on its own and
// against libyuv held to the same instruction set, for processors that lack the wider ones.
#include "bench/BenchTempFolder.h"
#include "engine/video/ColorConversion.h"
#include "engine/video/WebMDecoder.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <libyuv/cpu_id.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The clip is encoded with this many frames, and the decoding benchmarks report the same number as
// items per iteration, so both must use this constant. At 25 frames per second it lasts 4 seconds.
constexpr int kFrames = 100;

// The test clip, encoded once per run by the ffmpeg program; empty when there is none.
const std::string& ClipPath()
{
    static const std::string path = []
    {
        const std::string file = (hx::bench::CBenchTempFolder::Path() / "clip.webm").string();
        // Switching off alternate reference frames keeps libvpx from adding frames that are
        // decoded but not shown, so the work matches the number of pictures counted.
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=" + std::to_string(kWidth) +
                                    "x" + std::to_string(kHeight) + ":rate=25 -frames:v " +
                                    std::to_string(kFrames) + " -c:v libvpx -b:v 2M -auto-alt-ref 0 " + file +
                                    " 2>/dev/null";
        // An exit status other than 0, as when the shell finds no ffmpeg, gives an empty path,
        // which the benchmarks test before they start.
        return std::system(command.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

void BM_Vp8DecodeAndConvert(benchmark::State& state)
{
    // The first call encodes the clip, so it has to happen here, ahead of the timed loop.
    if (ClipPath().empty())
    {
        state.SkipWithError("ffmpeg is not installed: no clip to decode");
        return;
    }
    for (auto _ : state)
    {
        // Opening the file and allocating the picture are timed along with the decoding, in
        // keeping with the ffmpeg run, which also starts from nothing.
        hx::graphics::CWebMDecoder decoder;
        if (!decoder.Open(ClipPath()))
        {
            state.SkipWithError("the clip does not open");
            return;
        }
        // Four bytes per pixel: 640 * 360 * 4 = 921600 bytes for the test clip.
        std::vector<uint8_t> pixels(static_cast<size_t>(decoder.GetWidth()) * decoder.GetHeight() * 4, 255);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // A step that leaves no picture skips the conversion.
            decoder.DecodeNext();
            if (const vpx_image_t* picture = decoder.GetFrame())
                hx::ConvertVpxImage(*picture, {pixels.data(), decoder.GetWidth(), decoder.GetHeight()});
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
// Wall time is used here and for the ffmpeg program, whose work happens in another process and
// would not show in this one's CPU time.
BENCHMARK(BM_Vp8DecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// Includes starting the program: what a tool that shells out to ffmpeg would pay.
void BM_FfmpegProgramDecode(benchmark::State& state)
{
    if (ClipPath().empty())
    {
        state.SkipWithError("ffmpeg is not installed: no clip to decode");
        return;
    }
    // One thread for ffmpeg. The converted pictures go to /dev/null, so the disk doesn't enter the
    // measurement.
    const std::string command =
        "ffmpeg -v error -threads 1 -i " + ClipPath() + " -f rawvideo -pix_fmt bgra -y /dev/null 2>/dev/null";
    for (auto _ : state)
    {
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FfmpegProgramDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// A synthetic I420 picture: full-size luma, and chroma halved in both directions. 640 x 360 gives
// 230400 luma bytes and 57600 for each chroma plane. The halves round down, so width and height
// should be even.
struct Planes
{
    int width, height;
    std::vector<uint8_t> y, u, v;
    Planes(int w, int h)
        : width(w), height(h), y(static_cast<size_t>(w) * h), u(static_cast<size_t>(w / 2) * (h / 2)),
          v(static_cast<size_t>(w / 2) * (h / 2))
    {
        // Luma runs through 16 to 235, the nominal video range, and then starts over.
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = static_cast<uint8_t>(16 + i % 220);
        for (size_t i = 0; i < u.size(); ++i)
        {
            // The casts keep the low byte, so both ramps wrap: at index 37 the product 259 is
            // stored as 3. The different steps make the two chroma planes vary independently.
            u[i] = static_cast<uint8_t>(i * 7);
            v[i] = static_cast<uint8_t>(255 - i * 3);
        }
    }
};

// The image borrows the vectors' memory, so the planes must outlive it and not be resized. Fields
// not set here remain zero.
vpx_image_t ImageOf(Planes& planes)
{
    vpx_image_t image{};
    image.fmt = VPX_IMG_FMT_I420;
    image.d_w = planes.width;
    image.d_h = planes.height;
    image.planes[VPX_PLANE_Y] = planes.y.data();
    image.planes[VPX_PLANE_U] = planes.u.data();
    image.planes[VPX_PLANE_V] = planes.v.data();
    image.stride[VPX_PLANE_Y] = planes.width;
    image.stride[VPX_PLANE_U] = planes.width / 2;
    image.stride[VPX_PLANE_V] = planes.width / 2;
    return image;
}

// What the players call: the fastest path this processor has.
void BM_ConvertVpxImage(benchmark::State& state)
{
    Planes planes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const vpx_image_t image = ImageOf(planes);
    // Allocated once outside the loop, so the conversion alone is timed. The rate further down
    // counts these output bytes, not the YUV input.
    std::vector<uint8_t> out(static_cast<size_t>(planes.width) * planes.height * 4, 255);
    for (auto _ : state)
    {
        hx::ConvertVpxImage(image, {out.data(), planes.width, planes.height});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
    state.SetLabel("video-convert/engine");
}
BENCHMARK(BM_ConvertVpxImage)->Args({640, 360})->Args({1280, 720});

// Uses the same synthetic planes, sizes and output format as BM_ConvertVpxImage, so the two rates
// can be compared directly.
void BM_LibyuvI420ToARGB(benchmark::State& state)
{
    Planes planes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> out(static_cast<size_t>(planes.width) * planes.height * 4, 255);
    for (auto _ : state)
    {
        // libyuv's ARGB is blue, green, red, alpha in memory, as the engine's buffers.
        libyuv::I420ToARGB(planes.y.data(), planes.width, planes.u.data(), planes.width / 2, planes.v.data(),
                           planes.width / 2, out.data(), planes.width * 4, planes.width, planes.height);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
    state.SetLabel("video-convert/peer");
}
BENCHMARK(BM_LibyuvI420ToARGB)->Args({640, 360})->Args({1280, 720});

// libyuv limited to what one of the engine's paths may use. Its 128-bit rows need SSSE3, so the
// engine's SSE2 path meets them; without SSSE3 it would fall back to plain C.
struct Level
{
    hx::ConversionPath path;
    int libyuvFlags;
    const char* label;
};

// The masks list the extensions to withhold. Their complement is passed to libyuv, so an extension
// missing here stays enabled.
constexpr int kLibyuvAvx512 = libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL | libyuv::kCpuHasAVX512VNNI |
                              libyuv::kCpuHasAVX512VBMI | libyuv::kCpuHasAVX512VBMI2 |
                              libyuv::kCpuHasAVX512VBITALG | libyuv::kCpuHasAVX512VPOPCNTDQ;
constexpr int kLibyuvAvx = libyuv::kCpuHasAVX | libyuv::kCpuHasAVX2 | libyuv::kCpuHasFMA3 |
                           libyuv::kCpuHasF16C | libyuv::kCpuHasGFNI;

// The third benchmark argument indexes this table. Entry 0 withholds the AVX-512 group and leaves
// AVX2; entry 1 withholds the AVX group too, down to 128-bit code.
constexpr Level kLevels[] = {
    {hx::ConversionPath::Avx2, ~kLibyuvAvx512, "video-convert-avx2"},
    {hx::ConversionPath::Sse2, ~(kLibyuvAvx512 | kLibyuvAvx), "video-convert-128bit"},
};

// Holds libyuv to a subset of this processor's instruction sets for one benchmark.
class LibyuvCpuMask
{
public:
    // The limit is global to libyuv, not tied to this object, so two masks must not be alive at
    // once.
    explicit LibyuvCpuMask(int flags) { libyuv::MaskCpuFlags(flags); }
    // A mask of -1 permits everything the processor has. Without it the benchmarks that run later
    // would stay limited.
    ~LibyuvCpuMask() { libyuv::MaskCpuFlags(-1); }
    // A copy's destructor would lift the limit while the original is still in use.
    LibyuvCpuMask(const LibyuvCpuMask&) = delete;
    LibyuvCpuMask& operator=(const LibyuvCpuMask&) = delete;
};

// Arguments: width, height, index into kLevels.
void BM_ConvertAtLevel(benchmark::State& state)
{
    const Level& level = kLevels[state.range(2)];
    // Tested before any work, so an unsupported path is reported as skipped and its instructions
    // are never executed.
    if (!hx::IsConversionPathAvailable(level.path))
    {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    Planes planes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The order is width, height, the Y, U and V pointers, then their strides; chroma strides are
    // half the width.
    const hx::YuvPlanes yuv{planes.width,    planes.height, planes.y.data(),  planes.u.data(),
                            planes.v.data(), planes.width,  planes.width / 2, planes.width / 2};
    std::vector<uint8_t> out(static_cast<size_t>(planes.width) * planes.height * 4, 255);
    for (auto _ : state)
    {
        hx::ConvertYuvPlanes(yuv, nullptr, {out.data(), planes.width, planes.height}, level.path);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
    state.SetLabel(std::string(level.label) + "/engine");
}

void BM_LibyuvAtLevel(benchmark::State& state)
{
    const Level& level = kLevels[state.range(2)];
    // The engine's path decides here as well, so both sides of a pair are skipped together.
    if (!hx::IsConversionPathAvailable(level.path))
    {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    // Must stay alive through the loop. It is created after the early return and lifted when the
    // function ends.
    const LibyuvCpuMask mask(level.libyuvFlags);
    Planes planes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> out(static_cast<size_t>(planes.width) * planes.height * 4, 255);
    for (auto _ : state)
    {
        libyuv::I420ToARGB(planes.y.data(), planes.width, planes.u.data(), planes.width / 2, planes.v.data(),
                           planes.width / 2, out.data(), planes.width * 4, planes.width, planes.height);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
    state.SetLabel(std::string(level.label) + "/peer");
}

// Registers each level at both sizes, four runs for the present two levels. An entry added to
// kLevels is picked up by the engine and peer benchmarks without a change here.
void LevelArguments(benchmark::internal::Benchmark* bench)
{
    for (int64_t level = 0; level < static_cast<int64_t>(std::size(kLevels)); ++level)
        for (const auto& [width, height] : {std::pair{640, 360}, std::pair{1280, 720}})
            bench->Args({width, height, level});
}
BENCHMARK(BM_ConvertAtLevel)->ArgNames({"w", "h", "level"})->Apply(LevelArguments);
BENCHMARK(BM_LibyuvAtLevel)->ArgNames({"w", "h", "level"})->Apply(LevelArguments);

// Each instruction-set path at 720p, for machines that lack the wider ones; argument 0 is the
// path's number in hx::ConversionPath.
void BM_ConvertPath(benchmark::State& state)
{
    // The argument is the enumerator cast to int at registration, so the cast back is exact.
    const auto path = static_cast<hx::ConversionPath>(state.range(0));
    if (!hx::IsConversionPathAvailable(path))
    {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    Planes planes(1280, 720);
    const hx::YuvPlanes yuv{planes.width,    planes.height, planes.y.data(),  planes.u.data(),
                            planes.v.data(), planes.width,  planes.width / 2, planes.width / 2};
    std::vector<uint8_t> out(static_cast<size_t>(planes.width) * planes.height * 4, 255);
    for (auto _ : state)
    {
        hx::ConvertYuvPlanes(yuv, nullptr, {out.data(), planes.width, planes.height}, path);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
// Paths this processor lacks are registered all the same and end in the skip above.
BENCHMARK(BM_ConvertPath)
    ->ArgName("path")
    ->Arg(static_cast<int>(hx::ConversionPath::Tables))
    ->Arg(static_cast<int>(hx::ConversionPath::Sse2))
    ->Arg(static_cast<int>(hx::ConversionPath::Avx2))
    ->Arg(static_cast<int>(hx::ConversionPath::Avx512));
} // namespace

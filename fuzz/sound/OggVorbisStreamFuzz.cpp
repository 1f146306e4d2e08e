// The Ogg Vorbis reader over outside bytes: headers, decoding, length scan, rewind and seek.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/OggVorbisStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool headless = []
    {
        hx::platform::ForceDialogHeadless(true);
        return true;
    }();
    (void)headless;

    // A small chunk exercises pages that straddle the reads.
    hx::sound::COggVorbisStream stream(1024);
    if (!stream.OpenView(data, size))
        return 0;
    const double length = stream.GetLength();
    std::vector<int16_t> pcm(4096);
    // Bounded: a hostile file may claim hours of audio.
    for (int i = 0; i < 64 && stream.Read(pcm.data(), pcm.size() * 2) > 0; ++i)
    {
    }
    if (stream.Rewind())
    {
        stream.Read(pcm.data(), pcm.size() * 2);
        if (length > 0.0 && length < 5.0)
            stream.Seek(length / 2.0);
        stream.Read(pcm.data(), pcm.size() * 2);
    }
    hx::platform::TakeShownDialogs();
    stream.Close();
    return 0;
}

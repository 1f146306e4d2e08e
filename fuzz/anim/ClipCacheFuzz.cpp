// The clip image over outside bytes: the whole-image check, and for an image that passes it,
// instances of every clip loaded and run through a few times, so every record the objects read in
// place must lie inside the bytes and no walk may hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    // The library reads records as aligned fields, as the cache's own mapping is.
    std::vector<std::uint8_t> bytes(data, data + size);
    if (!CClipLibrary::ValidateImage(bytes.data(), bytes.size()))
        return 0;
    CClipLibrary& library = CClipLibrary::Instance();
    if (!library.AdoptImage(bytes))
        std::abort();
    const auto* entries = reinterpret_cast<const ClipDirectoryEntry*>(library.GetImage() + 8);
    for (std::uint32_t i = 0; i < library.GetClipCount() && i < 16; ++i)
    {
        CClipInstance clip;
        if (!clip.Load(entries[i].name, true))
            std::abort(); // every listed clip must be found
        for (int t : {0, 17, 500, 1000000, -5})
        {
            clip.SetTime(t);
            clip.Update();
        }
        clip.Stop();
        clip.ApplyTime(123456);
        CClipInstance copy(clip);
        copy.Update();
    }
    library.Clear();
    return 0;
}

// Clip XML over outside bytes: whatever the loader accepts, the image it builds must pass the
// library's whole-image check, and its clips must load and run (keys in any order, at any times)
// without reading outside the image or walking forever.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    ClipsLoader loader;
    loader.LoadText(reinterpret_cast<const char*>(data), size, "fuzz.xml");
    std::vector<std::uint8_t> image = loader.BuildImage();
    if (!CClipLibrary::ValidateImage(image.data(), image.size()))
        std::abort();
    CClipLibrary& library = CClipLibrary::Instance();
    if (!library.AdoptImage(std::move(image)))
        std::abort();
    const auto* entries = reinterpret_cast<const ClipDirectoryEntry*>(library.GetImage() + 8);
    for (std::uint32_t i = 0; i < library.GetClipCount() && i < 8; ++i)
    {
        CClipInstance clip;
        if (!clip.Load(entries[i].name, true))
            continue; // a clip that contains itself
        for (int t : {0, 16, 333, 2000, 1 << 30, -7})
        {
            clip.SetTime(t);
            clip.Update();
        }
        clip.Stop();
        clip.ApplyTime(99999);
        clip.SetPosition(5, 5);
        clip.SetSize(3, 0);
        clip.SetRotation(1);
        CClipInstance copy(clip);
        copy.Update();
    }
    library.Clear();
    return 0;
}

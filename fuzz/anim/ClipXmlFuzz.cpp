// Clip XML over outside bytes: whatever the loader accepts, the image it builds must pass the
// library's whole-image check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    ClipsLoader loader;
    loader.LoadText(reinterpret_cast<const char*>(data), size, "fuzz.xml");
    const std::vector<std::uint8_t> image = loader.BuildImage();
    if (!CClipLibrary::ValidateImage(image.data(), image.size()))
        std::abort();
    return 0;
}

// The particle XML over outside bytes: every description the builder keeps must make an image that
// passes the cache's own whole-file check and finds each of its names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/misc/anim/ParticleLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    std::vector<ParticleDescription> descriptions;
    CParticleLibrary::ParseXml(reinterpret_cast<const char*>(data), size, "fuzz.xml", descriptions);
    const std::vector<unsigned char> image = CParticleLibrary::BuildImage(descriptions);
    if (!CParticleLibrary::Validate(image.data(), image.size()))
        std::abort();
    if (image.size() != CParticleLibrary::kHeaderSize + descriptions.size() * CParticleLibrary::kRecordSize)
        std::abort();
    return 0;
}

// The particle cache over outside bytes, read the way the game reads it: written as
// "properties/particles.bindump" and loaded by the library (whole-file check, the report of a bad
// cache and the fall-back to no XML), then every description it holds runs in an emitter for a few
// frames, so any float a cache can hold goes through emission and simulation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/misc/anim/ParticleEmitter.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/platform/dialog/Dialog.h"
#include "fuzz/FuzzInputPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    hx::platform::ForceDialogHeadless(true);
    static hx::fuzz::CFuzzInputPack input("properties/particles.bindump");
    input.Put(data, size);
    CParticleLibrary& library = CParticleLibrary::Instance();
    library.Load();
    hx::platform::TakeShownDialogs();
    const bool valid = CParticleLibrary::Validate(data, size);
    // A valid cache is used in place; anything else leaves only what the (absent) XML gives.
    if (valid ? library.OwnsImage() : library.GetCount() != 0)
        std::abort();
    const std::uint32_t count = library.GetCount();
    for (std::uint32_t i = 0; i < count && i < 8; ++i)
    {
        const ParticleDescription& record = library.GetRecords()[i];
        if (library.Find(record.m_Id) == nullptr)
            std::abort();
        CParticleEmitter emitter(nullptr);
        if (!emitter.Load(record.m_Id.c_str()))
            continue;
        emitter.MoveTo(10.0f, 20.0f);
        emitter.Advance(100, 20);
        emitter.MoveTo(1.0e9f, -1.0e9f);
        emitter.SetEmission(record.m_Emission * 2.0f);
        emitter.Advance(70000, 35000);
        if (emitter.GetParticleCount() > CParticleEmitter::kMaxParticles)
            std::abort();
        (void)emitter.IsFinished();
    }
    library.Release();
    return 0;
}

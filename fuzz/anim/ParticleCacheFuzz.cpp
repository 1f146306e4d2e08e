// The particle cache over outside bytes, read the way the game reads it: written as
// "properties/particles.bindump" and loaded by the library (whole-file check, the report of a bad
// cache and the fall-back to no XML), then every description it holds runs in an emitter for a few
// frames, so any float a cache can hold goes through emission and simulation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "engine/misc/anim/ParticleEmitter.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/platform/dialog/Dialog.h"

namespace
{
std::string s_Folder;
std::filesystem::path s_StartFolder;

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(s_Folder, ignored);
}

// Each run has a folder of its own: runs side by side must not rewrite a cache another one has
// mapped (that ends in SIGBUS). The folder is entered only while an input runs: libFuzzer reads
// and writes its corpus by paths relative to the folder it started in.
void EnterScratchFolder()
{
    if (!s_Folder.empty())
    {
        std::filesystem::current_path(s_Folder);
        return;
    }
    s_StartFolder = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "hx_fuzz_particle_cache.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    s_Folder = pattern;
    std::atexit(RemoveScratchFolder);
    std::filesystem::create_directories(std::filesystem::path(s_Folder) / "properties");
    std::filesystem::current_path(s_Folder);
    hx::platform::ForceDialogHeadless(true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hx::misc::anim;
    EnterScratchFolder();
    {
        std::ofstream out("properties/particles.bindump", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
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
    std::filesystem::current_path(s_StartFolder);
    return 0;
}

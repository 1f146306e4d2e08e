#pragma once

// Particle descriptions for tests: written as "properties/particle.xml" in the test's work folder
// and loaded into the process-wide library.

#include "engine/misc/anim/ParticleLibrary.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace hx::test
{
inline void LoadParticleXml(const std::string& particles)
{
    std::filesystem::create_directories("properties");
    {
        std::ofstream out("properties/particle.xml", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particles>" << particles << "</particles>\n";
    }
    misc::anim::CParticleLibrary::Instance().Load();
    std::filesystem::remove_all("properties");
}
} // namespace hx::test

#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// "properties/particle.xml", or else every "properties/particles/*.xml", into the particle cache
// "properties/particles.bindump", built by the engine's own code, so the cache is what the engine
// would build from the same files.
class CParticlesBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "particles"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

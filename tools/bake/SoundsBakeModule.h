#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// "properties/sounds.xml" into the sound table cache "properties/sounds.bindump", built by the
// engine's own code so it is what the engine would build from the XML.
class CSoundsBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "sounds"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

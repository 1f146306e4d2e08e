#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// The clip XML ("properties/clips.xml", else "clips/*.xml") into the clip image cache
// "properties/clips.bindump", built by the engine's own clip loader.
class CClipsBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "clips"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// "properties/strings.xml" into the two string caches, "properties/strings.xml.bin_utf16le" and
// "properties/strings.bindump", built by the engine's own code so they match what it would build.
class CStringsBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "strings"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

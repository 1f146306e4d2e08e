#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// Every font description named in "properties/fonts.xml" into its ".bindump" cache next to it,
// built by the engine's own font reader over the size of the texture the first font on that
// description uses (the resources table from the content folder says which texture that is).
class CFontsBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "fonts"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

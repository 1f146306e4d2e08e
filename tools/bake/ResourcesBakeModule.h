#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// "properties/resources.xml" into "properties/resources.bindump", built by the engine's own
// resources table from the content folder's files (grid surfaces are sized from their images).
class CResourcesBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "resources"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

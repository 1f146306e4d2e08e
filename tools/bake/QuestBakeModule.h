#pragma once

#include "tools/bake/BakeModule.h"

namespace hx::bake
{
// "properties/quest.xml" into the scene image "properties/quest.bindump" and the script image
// "properties/quest_script.bindump", built by the quest engine's own builders.
class CQuestBakeModule : public IBakeModule
{
public:
    const char* Name() const override { return "quest"; }
    const char* Description() const override;
    bool Bake(const BakeContext& context) override;
};
} // namespace hx::bake

/*
 * Creates the tool's bake modules and hands each to the registry, which owns it from then on.
 */
#include "tools/bake/BakeRegistry.h"
#include "tools/bake/ClipsBakeModule.h"
#include "tools/bake/FontsBakeModule.h"
#include "tools/bake/ParticlesBakeModule.h"
#include "tools/bake/QuestBakeModule.h"
#include "tools/bake/ResourcesBakeModule.h"
#include "tools/bake/SoundsBakeModule.h"
#include "tools/bake/StringsBakeModule.h"

namespace hx::bake
{
void RegisterBuiltinModules(CBakeRegistry& registry)
{
    // One line per cache format, in the order they bake.
    registry.Register(std::make_unique<CStringsBakeModule>());
    registry.Register(std::make_unique<CResourcesBakeModule>());
    registry.Register(std::make_unique<CSoundsBakeModule>());
    // Kept after the resources module: it loads properties/resources.bindump from the content
    // folder, which is fresh when content and output share a folder.
    registry.Register(std::make_unique<CFontsBakeModule>());
    registry.Register(std::make_unique<CClipsBakeModule>());
    registry.Register(std::make_unique<CParticlesBakeModule>());
    registry.Register(std::make_unique<CQuestBakeModule>());
}
} // namespace hx::bake

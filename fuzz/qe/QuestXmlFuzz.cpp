// Any quest source the XML reader accepts gives two images that pass the engine's own checks, so
// the caches the baker writes from it are always taken.
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataBuilder.h"
#include "qe/ScriptDataFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::core::CSettingsGroup root;
    hx::CSettings::LoadXmlBuffer(root, reinterpret_cast<const char*>(data), size, "quest.xml");
    const auto scenes = qe::CSceneDataBuilder::Build(root);
    const auto scripts = qe::CScriptDataBuilder::Build(root);
    if (!qe::ValidateSceneImage(scenes.data(), scenes.size(), nullptr) ||
        !qe::ValidateScriptImage(scripts.data(), scripts.size(), nullptr))
        std::abort();
    return 0;
}

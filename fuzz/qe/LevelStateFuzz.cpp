// A saved level section from outside, read into a level of two scenes built from quest XML: the
// first with an area and a group holding an area, the second empty, and no quest script. Counts
// and guids are the file's; nothing may read past the bytes, and whatever loads must save again
// at the size the level reports.
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/Level.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char kXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="l"><scene id="hall" guid="A" flags="1"/><scene id="attic" guid="B"/></level>
</Structure><scene_content guid="A"><objects><area id="a" guid="1"/><group id="g" guid="2"><area id="b" guid="3"/>
</group></objects><scripts/></scene_content><scene_content guid="B"><objects/><scripts/></scene_content></quest>
)";

std::vector<unsigned char> BuildImage()
{
    hx::core::CSettingsGroup root;
    hx::CSettings::LoadXmlBuffer(root, kXml, sizeof(kXml) - 1, "quest.xml");
    return qe::CSceneDataBuilder::Build(root);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static const std::vector<unsigned char> image = BuildImage();
    const qe::LevelRecord* record = qe::FirstLevel(image.data(), image.size());
    if (record == nullptr)
        __builtin_trap();
    // One level for the whole run: each one takes a clock group that stays with the engine clock.
    static qe::CLevel level(nullptr);
    static bool built = false;
    if (!built)
    {
        level.Build(*record, nullptr, nullptr);
        built = true;
    }
    level.LoadState(data, std::uint32_t(size));
    qe::CStateWriter writer;
    writer.Allocate(level.GetStateSize());
    level.SaveState(writer);
    if (writer.GetPosition() != level.GetStateSize() || writer.HasOverflowed())
        __builtin_trap();
    return 0;
}

// A level's background sound list from outside, read by the game's ambient player for level
// "town" while scene "square" is on top, then followed to scene "yard" and back, enabled by id,
// silenced and refreshed. Ids, delays and volumes are the file's; two sound types are known.
#include "engine/core/MessageBox.h"
#include "engine/misc/FixedString.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "fuzz/FuzzInputPack.h"
#include "game/BackgroundSounds.h"
#include "qe/Scene.h"
#include "tests/qe/SceneRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr char kSounds[] = R"(<?xml version="1.0"?>
<sounds>
  <sound id="wind" file="sounds/none.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="bell" file="sounds/none.ogg" volume="80" max_concurrent_sound_play="-1"/>
</sounds>
)";

struct Scenes
{
    std::vector<std::uint8_t> squareBytes = qe::test::SceneBytes("square", 0x10, 0, {});
    std::vector<std::uint8_t> yardBytes = qe::test::SceneBytes("yard", 0x11, 0, {});
    qe::CScene square;
    qe::CScene yard;
};

Scenes& SetUp()
{
    static Scenes& scenes = *[]
    {
        hx::SetMessageBoxSilent(true);
        hx::platform::ForceDialogHeadless(true);
        hx::sound::SoundDeclarationTable table;
        if (!table.BuildFromXml(kSounds, std::strlen(kSounds), "sounds.xml"))
            __builtin_trap();
        hx::AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
        Scenes* s = new Scenes;
        s->square.Build(*qe::test::AsScene(s->squareBytes), nullptr, nullptr);
        s->yard.Build(*qe::test::AsScene(s->yardBytes), nullptr, nullptr);
        return s;
    }();
    return scenes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Scenes& scenes = SetUp();
    static hx::fuzz::CFuzzInputPack input("properties/background_sounds.xml");
    input.Put(data, size);
    hx::game::CBackgroundSounds sounds;
    sounds.Load("properties/background_sounds.xml", hx::NameKey("town"), &scenes.square);
    sounds.Update();
    sounds.SetScene(&scenes.yard);
    sounds.Update();
    sounds.EnableSound(hx::NameKey("wind"));
    sounds.Silence();
    sounds.SetScene(&scenes.square);
    sounds.Refresh();
    sounds.Update();
    sounds.Clear();
    hx::platform::TakeShownDialogs();
    return 0;
}

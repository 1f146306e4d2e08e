// A cut-scene list from outside, read by the game's cut-scene player at construction and played
// by the names a list may hold ("intro", "outro", "empty"), with presses on the skip label and
// elsewhere, until each run ends or is stopped. Videos, sounds and subtitles it names are missing:
// each must be told and passed over, never played from a wrong entry.
#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"
#include "fuzz/FuzzInputPack.h"
#include "game/BackgroundSounds.h"
#include "game/CutscenePlayer.h"
#include "game/interface/SayBoxPanel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    hx::platform::ForceDialogHeadless(true);
    static hx::fuzz::CFuzzInputPack input("properties/cutscenes.xml");
    input.Put(data, size);
    static hx::game::CSayBoxPanel sayBox;
    hx::game::CBackgroundSounds background;
    {
        hx::game::CCutscenePlayer player(sayBox, background);
        player.Init();
        for (const char* name : {"intro", "outro", "empty"})
        {
            player.Play(name);
            for (int i = 0; i < 8 && player.IsPlaying(); ++i)
            {
                if (player.GetCurrent() < 0 ||
                    player.GetCurrent() >= std::int32_t(hx::game::CCutscenePlayer::kMaxVideos))
                    __builtin_trap();
                player.Update();
                const hx::game::CCutscenePlayer::SkipRect& skip = player.GetSkipRect();
                player.OnMouseMove(skip.x + skip.width / 2, skip.y + skip.height / 2);
                player.OnMouseDown(skip.x + skip.width / 2, skip.y + skip.height / 2);
                player.OnMouseDown(10, 10);
                if (i == 5)
                    player.PlayNext();
            }
            player.Stop();
        }
    }
    hx::platform::TakeShownDialogs();
    return 0;
}

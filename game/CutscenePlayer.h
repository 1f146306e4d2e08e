#pragma once

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/video/WebMOpaqueVideo.h"

#include <array>
#include <cstdint>
#include <string>

namespace hx::game
{
class CBackgroundSounds;
class CSayBoxPanel;

// Plays the cut-scenes of "properties/cutscenes.xml": a named run of full-screen videos, each with
// its sound and subtitle clip, some of which the player may skip by a label at the bottom. While
// one plays it takes all mouse input and the level's background sounds are silent. The
// definitions are read once, at construction. Held by the game window; main thread only.
class CCutscenePlayer
{
public:
    static constexpr std::size_t kMaxVideos = 7;

    // The say box and background sounds are the game window's; they outlive the player.
    CCutscenePlayer(CSayBoxPanel& sayBox, CBackgroundSounds& backgroundSounds);
    ~CCutscenePlayer();
    CCutscenePlayer(const CCutscenePlayer&) = delete;
    CCutscenePlayer& operator=(const CCutscenePlayer&) = delete;

    void Init() { Stop(); }
    // True when the first video started. An unknown name or a cut-scene without videos tells the
    // content author by a message box.
    bool Play(const char* name);
    bool IsPlaying() const { return m_Current >= 0 && m_Current < m_EntryCount; }
    void Update();
    void Draw(CRenderer& renderer);
    // While playing every press is taken; one on the skip label of a skippable video skips it.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    void Stop();
    // Starts the next video; false when none is left.
    bool PlayNext();

    // Observers for the game window and tests.
    std::int32_t GetCurrent() const { return m_Current; }
    std::int32_t GetSoundHandle() const { return m_Sound; }
    bool IsHovered() const { return m_Hovered; }
    struct SkipRect
    {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        bool Contains(std::int32_t px, std::int32_t py) const
        {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };
    const SkipRect& GetSkipRect() const { return m_SkipRect; }

private:
    struct Entry
    {
        std::string video;
        std::string sound;
        std::string subtitles;
        bool skip = false;
    };

    void PlaceSkipLabel();
    // Closes the playing video and stops its sound at once.
    void EndVideo();
    bool CanSkip() const { return IsPlaying() && m_Entries[std::size_t(m_Current)].skip; }

    CSayBoxPanel& m_SayBox;
    CBackgroundSounds& m_BackgroundSounds;
    WString m_SkipText;
    graphics::CFont* m_Font = nullptr;
    SkipRect m_SkipRect;
    bool m_Hovered = false;
    graphics::CWebMOpaqueVideo m_Video;
    misc::anim::CClipInstance m_Subtitles;
    std::int32_t m_Sound = 0;
    core::CSettingsGroup m_Definitions;
    std::array<Entry, kMaxVideos> m_Entries;
    std::int32_t m_EntryCount = 0;
    std::int32_t m_Current = -1;
};
} // namespace hx::game

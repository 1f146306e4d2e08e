#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
class CInterface;

// The frame at the bottom-left corner with the diary button, which opens the notepad, and the
// menu button, which opens the game menu, in the skin of the world (1 real, 2 dream). The diary
// button plays a short clip when the pointer enters it and a longer one when a diary page opens.
// Main thread only.
class CSidePanel
{
public:
    static constexpr std::uint32_t kStateSize = 8;
    static constexpr std::int32_t kHoverClipMs = 1500;
    static constexpr std::int32_t kFlashClipMs = 5000;

    // Loads the dream skin, lays the panel out from it and places the clips.
    void Init(CInterface& hud);
    // 1 the real world, anything else the dream world; the current world again loads nothing.
    void SetWorld(std::int32_t world);
    std::int32_t GetWorld() const { return m_World; }
    void SetNewNote(bool on) { m_NewNote = on; }
    bool HasNewNote() const { return m_NewNote; }
    // A diary page opened: the long clip plays from its start.
    void Flash();
    bool IsFlashing() const { return m_Flashing != nullptr; }
    bool IsFlashingPage() const { return m_Flashing == &m_PageClip; }

    void Update();
    void Render(CRenderer& renderer);
    // Design-space points; true when the panel took the press or the pointer.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    const FloatRect& GetLeftBox() const { return m_LeftBox; }
    const FloatRect& GetDiaryBox() const { return m_DiaryBox; }
    const FloatRect& GetMenuBox() const { return m_MenuBox; }
    const FloatRect& GetCabinetBox() const { return m_CabinetBox; }

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False for a world other than 1 or 2 or a flag other than 0 or 1; nothing is applied then.
    bool LoadState(qe::CStateReader& reader);

private:
    void LoadSkin(std::int32_t world);
    void StartClip(misc::anim::CClipInstance& clip, bool loaded);

    std::int32_t m_World = 0;
    CImage* m_DiaryImage = nullptr;
    CImage* m_LeftImage = nullptr;
    CImage* m_CabinetImage = nullptr;
    CImage* m_MenuImage = nullptr;
    FloatRect m_LeftBox{};
    FloatRect m_CabinetBox{};
    FloatRect m_MenuBox{};
    FloatRect m_CaptionBox{};
    misc::anim::CClipInstance m_HoverClip;
    misc::anim::CClipInstance m_PageClip;
    bool m_HoverClipLoaded = false;
    bool m_PageClipLoaded = false;
    misc::anim::CClipInstance* m_Flashing = nullptr; // one of the two clips, or null
    FloatRect m_DiaryBox{};
    std::int32_t m_FlashTime = 0;
    graphics::CFont* m_Font = nullptr;
    const WChar* m_Caption = nullptr;
    bool m_NewNote = false;
    // Kept with the panel rather than process-wide, so a second game window starts clean.
    bool m_OverDiary = false;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds this panel
};
} // namespace hx::game

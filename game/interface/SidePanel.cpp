/*
 * Draws a corner frame with a diary button and a menu button, and turns presses on them into the
 * notepad or the game menu. Init has to come first: it loads the images, fixes the boxes that
 * drawing and hit tests share, and keeps the interface that presses are passed to. m_Flashing
 * names the clip that currently replaces the still diary picture; Flash and pointer moves set it,
 * Update times it out, and Render chooses what to draw from it. Only the world and the new-note
 * flag are saved.
 */
#include "game/interface/SidePanel.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
namespace
{
constexpr std::int32_t kMenuCaptionText = 528;
constexpr std::uint32_t kCentredWrap = graphics::kTextCenter | graphics::kTextWordWrap;
const Color16 kWhite{255, 255, 255, 255};

struct Skin
{
    names::Font font;
    names::Image left;
    names::Image cabinet;
    names::Image menu;
};

constexpr Skin kReal{"interface_real", "gui_gui_velmoria_real_left", "gui_gui_velmoria_real_kabinet",
                     "gui_gui_velmoria_real_menyu"};
constexpr Skin kDream{"interface_son", "gui_gui_velmoria_son_left", "gui_gui_velmoria_son_kabinet",
                      "gui_gui_velmoria_son_menyu"};

float Width(const CImage* image)
{
    return image != nullptr ? float(image->GetWidth()) : 0.0f;
}

float Height(const CImage* image)
{
    return image != nullptr ? float(image->GetHeight()) : 0.0f;
}

// Left and top edges inside, right and bottom outside.

// Anchored to the bottom of the design space at the given left edge.
FloatRect BottomBox(const CImage* image, float x)
{
    // A missing image counts as 0 by 0, so its box lies empty on the bottom edge.
    const float h = Height(image);
    return FloatRect{x, float(hud::kDesignHeight) - h, Width(image), h};
}
} // namespace

// Swaps the font and images only; the boxes keep the sizes that Init gave them. A world other than
// 1 is stored as 2, so a later SetWorld(2) finds nothing to do.
void CSidePanel::LoadSkin(std::int32_t world)
{
    const Skin& skin = world == 1 ? kReal : kDream;
    m_Font = hud::Font(skin.font);
    m_LeftImage = hud::Image(skin.left);
    m_CabinetImage = hud::Image(skin.cabinet);
    m_MenuImage = hud::Image(skin.menu);
    m_World = world == 1 ? 1 : 2;
}

void CSidePanel::Init(CInterface& hud)
{
    m_Hud = &hud;
    // m_World starts at 0, so the first Init loads the skin here; a repeated one in the dream
    // world keeps what it has.
    if (m_World != 2)
    {
        LoadSkin(2);
    }
    m_Caption = hud::String(kMenuCaptionText);
    m_LeftBox = BottomBox(m_LeftImage, 0.0f);
    m_CabinetBox = BottomBox(m_CabinetImage, 0.0f);
    m_MenuBox = BottomBox(m_MenuImage, 100.0f);
    // The caption gets its own copy of the box, so shifting the text does not move the area that
    // takes the press.
    m_CaptionBox = m_MenuBox;
    m_CaptionBox.x += 7.0f;
    m_CaptionBox.y += 22.0f;
    m_DiaryImage = hud::Image("gui_gui_velmoria_diary");
    // The picture is drawn into a box 30 smaller each way, which also takes the presses: a 200 by
    // 100 image gives 170 by 70.
    m_DiaryBox = FloatRect{20.0f, 615.0f, Width(m_DiaryImage) - 30.0f, Height(m_DiaryImage) - 30.0f};
    m_HoverClipLoaded = m_HoverClip.Load(names::Clip("GUI_diary_openclose").c_str(), true);
    m_PageClipLoaded = m_PageClip.Load(names::Clip("GUI_diary_main").c_str(), true);
    m_HoverClip.SetPosition(106.5f, m_LeftBox.y + 43.5f);
    m_PageClip.SetPosition(106.5f, m_LeftBox.y + 44.5f);
    m_Flashing = nullptr;
}

void CSidePanel::SetWorld(std::int32_t world)
{
    if (world != m_World)
    {
        LoadSkin(world);
    }
}

// The clip becomes the current one even when it failed to load, so that its time runs and Update
// clears m_Flashing later. Rewinding before Play matters for a clip that was cut short by the
// other one.
void CSidePanel::StartClip(misc::anim::CClipInstance& clip, bool loaded)
{
    m_FlashTime = 0;
    m_Flashing = &clip;
    if (loaded)
    {
        clip.Stop();
        clip.SetTime(0);
        clip.Play();
    }
}

void CSidePanel::Flash()
{
    StartClip(m_PageClip, m_PageClipLoaded);
}

void CSidePanel::Update()
{
    if (m_Flashing == nullptr)
    {
        return;
    }
    m_FlashTime += hud::FrameDelta();
    // The limit comes from the constants and not from the clip. With 16 ms frames the hover clip
    // is stopped on the 94th update, at 1504 ms.
    const std::int32_t length = m_Flashing == &m_HoverClip ? kHoverClipMs : kFlashClipMs;
    if (m_FlashTime >= length)
    {
        m_Flashing->Stop();
        m_Flashing = nullptr;
        return;
    }
    if ((m_Flashing == &m_HoverClip && m_HoverClipLoaded) || (m_Flashing == &m_PageClip && m_PageClipLoaded))
    {
        m_Flashing->Update();
    }
}

void CSidePanel::Render(CRenderer& renderer)
{
    if (m_LeftImage != nullptr)
    {
        renderer.DrawImageFrame(m_LeftImage, m_LeftBox, 0, &kWhite);
    }
    const bool clipLoaded =
        (m_Flashing == &m_HoverClip && m_HoverClipLoaded) || (m_Flashing == &m_PageClip && m_PageClipLoaded);
    if (m_Flashing == nullptr)
    {
        if (m_DiaryImage != nullptr)
        {
            renderer.DrawImageFrame(m_DiaryImage, m_DiaryBox, 0, &kWhite);
        }
    }
    else if (clipLoaded)
    {
        m_Flashing->Render(renderer);
    }
    if (m_MenuImage != nullptr)
    {
        renderer.DrawImageFrame(m_MenuImage, m_MenuBox, 0, &kWhite);
    }
    if (m_Font != nullptr && m_Caption != nullptr)
    {
        const IntRect box = IntRect::FromFloatRect(m_CaptionBox);
        renderer.DrawText(m_Font, m_Caption, box, kCentredWrap, 0, &kWhite, nullptr, nullptr, nullptr, -1,
                          -1);
    }
}

bool CSidePanel::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (m_Hud == nullptr)
    {
        return false;
    }
    // A running script owns the game: the parts behind the panel and the scene get no press.
    if (m_Hud->IsScriptRunning())
    {
        return true;
    }
    if (m_DiaryBox.Contains(x, y))
    {
        m_NewNote = false;
        m_Hud->GetNotepad().Open();
        m_Hud->PushMode(CInterface::kModeNotepad);
        return true;
    }
    if (m_MenuBox.Contains(x, y))
    {
        // During a dialog the menu stays shut and the press is left for others to handle.
        if (m_Hud->GetPersonDialog().IsRunning())
        {
            return false;
        }
        m_Hud->OpenGameMenu();
        CCursorManager::Instance().SetCursorHidden(false);
        return true;
    }
    return false;
}

bool CSidePanel::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // Tested first, so where the cabinet box overlaps a button the pointer is not taken. This exit
    // and the menu's leave m_OverDiary as it was; it is cleared only outside all three boxes.
    if (m_CabinetBox.Contains(x, y))
    {
        return false;
    }
    if (m_MenuBox.Contains(x, y))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    if (m_DiaryBox.Contains(x, y))
    {
        // m_OverDiary limits the clip to one run per entry. If a clip is already playing on entry
        // the flag stays false, and the hover clip starts with the first move after that one ends.
        if (!m_OverDiary && m_Flashing == nullptr)
        {
            StartClip(m_HoverClip, m_HoverClipLoaded);
            m_OverDiary = true;
        }
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    m_OverDiary = false;
    return false;
}

// LoadState reads the two values in this same order.
void CSidePanel::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_World);
    writer.WriteInt(m_NewNote ? 1 : 0);
}

bool CSidePanel::LoadState(qe::CStateReader& reader)
{
    const std::int32_t world = reader.ReadInt();
    const std::int32_t flag = reader.ReadInt();
    // Both values are read before either is checked, so a refused state leaves the panel
    // unchanged.
    if (reader.HasFailed() || (world != 1 && world != 2) || (flag != 0 && flag != 1))
    {
        return false;
    }
    SetWorld(world);
    m_NewNote = flag != 0;
    return true;
}
} // namespace hx::game

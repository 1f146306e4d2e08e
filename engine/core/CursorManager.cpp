/*
 * Keeps a fixed table of cursor declarations and shows the current one, either as the system
 * cursor with an optional icon beside it or, in custom mode, as a sprite drawn by the renderer.
 * Slots are filled first and their sprites are built later, by LoadAll. SetCursor only records an
 * id; Apply turns that id into a system cursor call or a sprite to draw, and Draw paints what
 * Apply chose. LoadAll clears that choice, so Apply has to run again before Draw shows anything.
 */
#include "engine/core/CursorManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SystemIntegration.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"

namespace hx
{
namespace
{
struct BuiltIn
{
    std::int32_t id;
    names::Image image;
    std::uint32_t systemCursor;
};

constexpr BuiltIn kBuiltIns[] = {
    {CCursorManager::kPointer, "gui_cursors_pointer", platform::cursor::Arrow},
    {CCursorManager::kHand, "gui_cursors_hand", platform::cursor::Hand},
    {CCursorManager::kText, "gui_cursors_text", platform::cursor::IBeam},
    {CCursorManager::kHourglass, "gui_cursors_hourglass", platform::cursor::Wait},
};

constexpr int kIconOffset = 9;

// Null when there is no application or it has no integration yet, so callers test the result.
core::CSystemIntegration* SystemIntegration()
{
    core::CApplication* app = core::CApplication::GetInstance();
    return app != nullptr ? app->GetSystemIntegration() : nullptr;
}

// A sprite of the named image, or an empty one when the name is empty or names no image.
void BuildSprite(CSprite& sprite, const NameKey& name, bool centred)
{
    // Cleared first, so both early returns leave an empty sprite rather than the previous image.
    sprite = CSprite();
    if (name.Length() == 0)
        return;
    CImage* image = CTextureManager::Instance().GetImage(name.c_str());
    if (image == nullptr)
        return;
    sprite.SetImage(image, true);
    // Shifts the image by half its size: a 32 by 32 image moves by (-16, -16), which puts its
    // middle on the draw position.
    if (centred)
        Matrix3x3::Translation(sprite.Transform(), -static_cast<float>(image->GetWidth()) / 2.0f,
                               -static_cast<float>(image->GetHeight()) / 2.0f);
}
} // namespace

CCursorManager& CCursorManager::Instance()
{
    static CCursorManager instance;
    return instance;
}

// Registers names only; the images wait for LoadAll.
CCursorManager::CCursorManager() { RegisterBuiltIns(); }

void CCursorManager::RegisterBuiltIns()
{
    for (const BuiltIn& builtIn : kBuiltIns)
    {
        core::CursorDeclaration declaration;
        declaration.id = builtIn.id;
        declaration.pointerImage.Set(builtIn.image.c_str());
        declaration.systemCursor = builtIn.systemCursor;
        Append(declaration);
    }
}

bool CCursorManager::Append(const core::CursorDeclaration& declaration)
{
    // m_LastUsed is the index of the last filled slot, so a negative value means an empty table
    // and the next free slot is one above it.
    if (m_LastUsed + 1 >= static_cast<int>(kMaxCursors))
    {
        CLog::Instance().Write("cursor", kLogWarning, "no slot left for cursor %i", declaration.id);
        return false;
    }
    m_Slots[static_cast<std::size_t>(++m_LastUsed)] = declaration;
    // The copied declaration may carry a set flag; clearing it makes LoadAll build the sprites for
    // this slot.
    m_Slots[static_cast<std::size_t>(m_LastUsed)].imagesLoaded = false;
    m_Initialised = false;
    return true;
}

void CCursorManager::AddCursors(const std::vector<core::CursorDeclaration>& set)
{
    if (m_LastUsed < 0)
        RegisterBuiltIns();
    // A full table would refuse the rest as well, so the loop stops at the first refusal; cursors
    // already added stay and are loaded.
    for (const core::CursorDeclaration& declaration : set)
        if (!Append(declaration))
            break;
    LoadAll();
}

void CCursorManager::LoadAll()
{
    if (m_LastUsed < 0)
        RegisterBuiltIns();
    for (int i = 0; i <= m_LastUsed; ++i)
    {
        core::CursorDeclaration& slot = m_Slots[static_cast<std::size_t>(i)];
        if (slot.imagesLoaded)
            continue;
        BuildSprite(slot.pointerSprite, slot.pointerImage, true);
        BuildSprite(slot.iconSprite, slot.iconImage, false);
        slot.imagesLoaded = true;
    }
    // Sprites moved: what Apply chose must be chosen again.
    m_PointerToDraw = nullptr;
    m_IconToDraw = nullptr;
    m_Initialised = true;
}

void CCursorManager::SetCursor(std::int32_t id)
{
    if (!m_Initialised)
        LoadAll();
    // The id is not checked here; Apply ignores one that no slot has.
    m_CurrentId = id;
}

void CCursorManager::SetPosition(gui::WidgetPoint designPoint)
{
    // Each move falls back to the plain pointer, so another shape must be set again after this
    // call. The hourglass and a hidden cursor are left alone.
    if (!m_Hidden && m_CurrentId != kHourglass)
        SetCursor(kPointer);
    m_Position = designPoint;
}

core::CursorDeclaration* CCursorManager::Find(std::int32_t id)
{
    // The first match wins, so a later declaration that repeats a built-in id is not reached.
    for (int i = 0; i <= m_LastUsed; ++i)
        if (m_Slots[static_cast<std::size_t>(i)].id == id)
            return &m_Slots[static_cast<std::size_t>(i)];
    return nullptr;
}

void CCursorManager::Apply()
{
    core::CursorDeclaration* declaration = Find(m_CurrentId);
    if (declaration == nullptr)
        return;
    core::CSystemIntegration* system = SystemIntegration();
    if (!m_Custom)
    {
        if (system != nullptr)
        {
            if (m_Hidden)
                system->ShowCursor(false);
            else
                system->SetCursorDescription({declaration->systemCursor, declaration->cursorName}, true);
        }
        m_IconToDraw = &declaration->iconSprite;
        return;
    }
    core::CApplication* app = core::CApplication::GetInstance();
    // While the application is not running, the system cursor is left as it is and the earlier
    // sprite choice stands.
    if (app != nullptr && app->IsRunning())
    {
        if (system != nullptr)
            system->ShowCursor(false);
        m_PointerToDraw = &declaration->pointerSprite;
    }
}

void CCursorManager::Draw(CRenderer& renderer)
{
    if (!m_Custom)
    {
        if (m_IconToDraw != nullptr && m_IconToDraw->GetImage() != nullptr)
        {
            int width = 0;
            int height = 0;
            m_IconToDraw->GetImageSize(width, height);
            m_IconToDraw->DrawAt(renderer, {static_cast<float>(m_Position.x + kIconOffset),
                                            static_cast<float>(m_Position.y + kIconOffset), static_cast<float>(width),
                                            static_cast<float>(height)});
        }
        return;
    }
    if (m_PointerToDraw != nullptr && m_PointerToDraw->GetImage() != nullptr && !m_Hidden)
        DrawPointer(renderer);
}

void CCursorManager::DrawPointer(CRenderer& renderer)
{
    core::CSystemIntegration* system = SystemIntegration();
    if (system == nullptr)
        return;
    platform::Point point = system->GetCursorPos();
    system->ScreenToClient(point);
    const FloatRect view = renderer.GetViewRect();
    const FloatPoint* k = renderer.GetAspectK();
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    const bool outside = x < view.x || x > view.x + view.width || y < view.y || y > view.y + view.height;
    // In a window the pointer vanishes outside the view; in full screen it is held at the nearest
    // edge instead.
    if (!renderer.IsFullscreen() && outside)
        return;
    const float clampedX = std::clamp(x, view.x, view.x + view.width);
    const float clampedY = std::clamp(y, view.y, view.y + view.height);
    // Converts to whole design units: with the view at 100, a scale of 1.25 and the mouse at 351,
    // 251 / 1.25 = 200.8 becomes 200.
    const float designX = static_cast<float>(static_cast<int>(
        static_cast<float>(static_cast<int>(clampedX) - static_cast<int>(view.x)) / k->x));
    const float designY = static_cast<float>(static_cast<int>(
        static_cast<float>(static_cast<int>(clampedY) - static_cast<int>(view.y)) / k->y));
    int width = 0;
    int height = 0;
    m_PointerToDraw->GetImageSize(width, height);
    m_PointerToDraw->DrawAt(renderer, {designX, designY, static_cast<float>(width), static_cast<float>(height)});
}
} // namespace hx

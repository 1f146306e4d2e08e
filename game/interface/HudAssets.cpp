/*
 * Thin lookups and helpers the interface's parts draw and act through, each forwarding to an
 * engine singleton and keeping nothing between calls. Failed lookups come back as null, and
 * DrawText accepts null, so a part can pass a Font and String result straight on without testing
 * them.
 */
#include "game/interface/HudAssets.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/sound/AudioManager.h"

#include <cstring>

namespace hx::game::hud
{
CImage* Image(names::Image name)
{
    return CTextureManager::Instance().GetImage(name.c_str());
}

CImage* ContentImage(const char* name)
{
    return CTextureManager::Instance().GetImage(name);
}

graphics::CFont* Font(names::Font name)
{
    return core::CFontManager::Instance().FindFont(name.View());
}

const WChar* String(names::StringId id)
{
    // An id marked as none is answered here without asking the table; ContentString has no such
    // test and hands on each id as it comes.
    return id.IsNone() ? nullptr : CStringTable::Instance().GetString(id.Get());
}

const WChar* ContentString(std::int32_t id)
{
    return CStringTable::Instance().GetString(id);
}

void PlaySound(names::Sound name)
{
    AudioManager::Instance().PlaySound(NameKey(name.c_str()));
}

std::int32_t FrameDelta()
{
    return CTimeSystem::Instance().GetFrameDelta();
}

std::int32_t Now()
{
    return CTimeSystem::Instance().GetCurrentTime();
}

void PointerPosition(std::int32_t& x, std::int32_t& y)
{
    // The position is read once, so x and y belong to the same sample.
    const gui::WidgetPoint point = CCursorManager::Instance().GetPosition();
    x = point.x;
    y = point.y;
}

void SetCursor(std::int32_t id)
{
    CCursorManager::Instance().SetCursor(id);
}

void DrawText(CRenderer& renderer, const graphics::CFont* font, const WChar* text, const IntRect& box,
              std::uint32_t flags, const Color16& ink)
{
    if (font != nullptr && text != nullptr)
        renderer.DrawText(font, text, box, flags, 0, &ink, nullptr, nullptr, nullptr, -1, -1);
}

void DrawText(CRenderer& renderer, const graphics::CFont* font, const WChar* text, const FloatRect& box,
              std::uint32_t flags, const Color16& ink)
{
    // Converting the box picks the IntRect overload, which also does the null tests for this one.
    DrawText(renderer, font, text, IntRect::FromFloatRect(box), flags, ink);
}

void RenderClipAt(CRenderer& renderer, misc::anim::CClipInstance& clip, float x, float y)
{
    // A clip can be drawn at several points in one frame, because the position it had is put back
    // after each drawing.
    const FloatPoint kept = clip.GetPosition();
    clip.SetPosition(x, y);
    clip.Render(renderer);
    clip.SetPosition(kept.x, kept.y);
}

NameKey SavedKey(std::string_view text)
{
    NameKey key;
    // The clearing must come before Set, or it would wipe the text. Without it, bytes after a
    // short text could hold leftovers and differ between two saves of the same state.
    std::memset(key.TextBytes(), 0, NameKey::kCapacity);
    key.Set(text);
    return key;
}
} // namespace hx::game::hud

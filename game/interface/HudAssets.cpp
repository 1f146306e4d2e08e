#include "game/interface/HudAssets.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/sound/AudioManager.h"

#include <cstring>

namespace hx::game::hud
{
CImage* Image(const char* name)
{
    return CTextureManager::Instance().GetImage(name);
}

graphics::CFont* Font(const char* name)
{
    return core::CFontManager::Instance().FindFont(name);
}

const WChar* String(std::int32_t id)
{
    return CStringTable::Instance().GetString(id);
}

void PlaySound(const char* name)
{
    AudioManager::Instance().PlaySound(NameKey(name));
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
    const gui::WidgetPoint point = CCursorManager::Instance().GetPosition();
    x = point.x;
    y = point.y;
}

void SetCursor(std::int32_t id)
{
    CCursorManager::Instance().SetCursor(id);
}

NameKey SavedKey(std::string_view text)
{
    NameKey key;
    std::memset(key.TextBytes(), 0, NameKey::kCapacity);
    key.Set(text);
    return key;
}
} // namespace hx::game::hud

#pragma once

#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

#include <cstdint>
#include <string_view>

namespace hx
{
class CImage;
class CRenderer;
struct Color16;
struct FloatRect;
struct IntRect;
namespace graphics
{
class CFont;
}
namespace misc::anim
{
class CClipInstance;
}
} // namespace hx

// What every interface part looks up or asks of the engine: images, fonts and strings by name or
// id (null when the game's data lacks them; the parts then draw without them), sounds, the frame
// time and the pointer. A name fixed in the code comes from the names table (engine/misc/CodeName.h);
// the Content... forms take names and ids that the game's own files give, or that a caller has
// already taken from the table and keeps as a number. Main thread only.
namespace hx::game::hud
{
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;
// The engine's hand, shown over the interface's buttons.
constexpr std::int32_t kHandCursor = 101;

CImage* Image(names::Image name);
CImage* ContentImage(const char* name);
graphics::CFont* Font(names::Font name);
// The string of the id, or null (also for no text).
const WChar* String(names::StringId id);
const WChar* ContentString(std::int32_t id);
void PlaySound(names::Sound name);
// Milliseconds the engine clock advanced in the last frame.
std::int32_t FrameDelta();
// The engine's current time in milliseconds.
std::int32_t Now();
void PointerPosition(std::int32_t& x, std::int32_t& y);
void SetCursor(std::int32_t id);
// The text in one colour, laid out in the box with the text renderer's flags, no selection;
// nothing for a null font or text.
void DrawText(CRenderer& renderer, const graphics::CFont* font, const WChar* text, const IntRect& box,
              std::uint32_t flags, const Color16& ink);
void DrawText(CRenderer& renderer, const graphics::CFont* font, const WChar* text, const FloatRect& box,
              std::uint32_t flags, const Color16& ink);
// The clip drawn at the point, its own position kept.
void RenderClipAt(CRenderer& renderer, misc::anim::CClipInstance& clip, float x, float y);
// A key for a save: zero bytes after the text, so the same game always saves the same bytes.
NameKey SavedKey(std::string_view text);
} // namespace hx::game::hud

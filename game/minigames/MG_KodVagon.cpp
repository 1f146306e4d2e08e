/*
 * Runs a lock of symbols that fade on and off. A click only switches a symbol's state; the
 * per-frame update then advances each fade, writes the opacity and tests the combination. The
 * state decides what a click does, while the separate lit flag outlives the start of a fade-out,
 * and the lock test reads both.
 */
#include "game/minigames/MG_KodVagon.h"

#include "engine/misc/Color16.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/ImageObject.h"
#include "qe/SceneView.h"

#include <cmath>

namespace hx::game
{
namespace
{
void SetAlpha(qe::CImageObject* image, std::int32_t timer, std::int32_t duration)
{
    if (image != nullptr)
    {
        // A duration of zero or less counts as fully opaque, which avoids a division by zero. At
        // 250 of 500 ms the share is 0.5, and 127.5 is truncated to alpha 127.
        const float share = duration > 0 ? float(timer) / float(duration) : 1.0f;
        image->SetColor(Color16{255, 255, 255, std::int16_t(std::trunc(share * 255.0f))});
    }
}
} // namespace

void CMG_KodVagon::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("bg"));
    for (std::size_t i = 0; i < m_Symbols.size(); ++i)
    {
        CodeSymbol& symbol = m_Symbols[i];
        symbol = CodeSymbol{};
        symbol.image = kit::RequireImage(scene, kit::ObjectName("Object", i));
        kit::Show(symbol.image);
        SetAlpha(symbol.image, 0, symbol.duration);
    }
}

CMG_KodVagon::SymbolState CMG_KodVagon::GetSymbolState(std::int32_t symbol) const
{
    return symbol >= 0 && symbol < kSymbolCount ? m_Symbols[std::size_t(symbol)].state : kDark;
}

bool CMG_KodVagon::IsSymbolLit(std::int32_t symbol) const
{
    return symbol >= 0 && symbol < kSymbolCount && m_Symbols[std::size_t(symbol)].lit;
}

bool CMG_KodVagon::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_HasFinished)
    {
        return false;
    }
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    for (CodeSymbol& symbol : m_Symbols)
    {
        // Fading symbols are passed over, so a fade runs to its end before its direction can
        // change; the first match in array order takes the click.
        if ((symbol.state == kDark || symbol.state == kLit) &&
            kit::Contains(kit::GetScaledObjectRect(symbol.image, kClickScale), at.x, at.y))
        {
            if (symbol.state == kDark)
            {
                symbol.state = kFadingIn;
                symbol.lit = false;
            }
            else
            {
                symbol.lit = true;
                symbol.state = kFadingOut;
            }
            return true;
        }
    }
    return false;
}

void CMG_KodVagon::Step(CodeSymbol& symbol, std::int32_t ms)
{
    switch (symbol.state)
    {
    case kFadingIn:
        symbol.timer += ms;
        if (symbol.timer >= symbol.duration)
        {
            symbol.timer = symbol.duration;
            symbol.state = kLit;
        }
        break;
    case kLit:
        symbol.timer = symbol.duration;
        symbol.lit = true;
        break;
    case kFadingOut:
        // The fade-out counts down from the full duration, where the fade-in left the timer.
        symbol.timer -= ms;
        if (symbol.timer <= 0)
        {
            symbol.timer = 0;
            symbol.state = kDark;
            symbol.lit = false;
        }
        break;
    case kDark:
        break;
    }
    SetAlpha(symbol.image, symbol.timer, symbol.duration);
}

bool CMG_KodVagon::IsOpen() const
{
    std::int32_t on = 0;
    for (const CodeSymbol& symbol : m_Symbols)
    {
        // A symbol in either fade counts as on, so a wrong one blocks the lock until it is fully
        // dark. With 3, 4, 5 and 6 lit and symbol 0 still fading out, the count is 5 and the lock
        // stays shut.
        on += symbol.state != kDark ? 1 : 0;
    }
    return on == 4 && IsSymbolLit(3) && IsSymbolLit(4) && IsSymbolLit(5) && IsSymbolLit(6);
}

void CMG_KodVagon::Update()
{
    if (m_HasFinished)
    {
        return;
    }
    const std::int32_t ms = kit::FrameTimeMs();
    for (CodeSymbol& symbol : m_Symbols)
    {
        Step(symbol, ms);
    }
    if (!IsOpen())
    {
        return;
    }
    for (CodeSymbol& symbol : m_Symbols)
    {
        kit::Hide(symbol.image);
    }
    if (!m_Solved)
    {
        EndSolvedHoldingNoMode();
    }
}
} // namespace hx::game

#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A code lock of nine symbols "Object0".."Object8" that start dark. A click on a dark symbol
// fades it in over 500 ms, on a lit one fades it out; a fading symbol takes no clicks. Exactly
// four symbols on, and they 3, 4, 5 and 6, open the lock: the symbols vanish and the block
// completes. It takes no HUD mode and shows no panel. Points are converted into the scene through
// the kept view. No saved state. Main thread only.
class CMG_KodVagon : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kSymbolCount = 9;
    static constexpr std::int32_t kFadeMs = 500;
    static constexpr float kClickScale = 0.8f;

    enum SymbolState : std::int32_t
    {
        kDark = 0,
        kFadingIn = 1,
        kLit = 2,
        kFadingOut = 3,
    };

    void Init() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    SymbolState GetSymbolState(std::int32_t symbol) const;
    // Set once fully lit, kept while fading out.
    bool IsSymbolLit(std::int32_t symbol) const;

private:
    struct CodeSymbol
    {
        qe::CImageObject* image = nullptr;
        std::int32_t timer = 0;
        std::int32_t duration = kFadeMs;
        bool lit = false;
        SymbolState state = kDark;
    };

    void Step(CodeSymbol& symbol, std::int32_t ms);
    bool IsOpen() const;

    std::array<CodeSymbol, kSymbolCount> m_Symbols;
};
} // namespace hx::game

#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A jigsaw of 5 x 5 pieces, each three times in the scene: loose where it lies, a carried look
// that follows the pointer, and fitted in the picture. A clicked loose piece is carried; a click
// on its own place in the picture fits it, a click on its loose place puts it back, any other
// click drops it back. All 25 fitted finish the puzzle. Points are used as the game window gives
// them. Nothing is saved; a load starts the picture afresh. Main thread only; every object is the
// scene's.
class CMG_Seif : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 476;
    static constexpr std::int32_t kSide = 5;
    static constexpr std::int32_t kPieces = kSide * kSide;
    static constexpr const char* kClickSound = "click";

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kNothingCarried = 1,
        kCarrying = 2,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    struct Piece
    {
        qe::CImageObject* loose = nullptr;
        qe::CImageObject* carried = nullptr;
        qe::CImageObject* fitted = nullptr;
        bool isFitted = false;
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }
    bool LoadState(qe::CStateReader& reader) override;

    const Piece& GetPiece(std::int32_t index) const { return m_Pieces[std::size_t(index)]; }
    std::int32_t GetCarried() const { return m_Carried; }

private:
    bool PickUp(float x, float y);
    bool Place(float x, float y);
    void Release(Piece& piece);

    std::array<Piece, kPieces> m_Pieces = {};
    std::int32_t m_PieceCount = kPieces;
    std::int32_t m_Carried = -1;
    State m_State = State::kNotStarted;
};
} // namespace hx::game

#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Seven pieces at their homes and seven places, each blinking while empty. A click picks a piece
// up (it follows the pointer), a second drops it on an empty place, where its placed picture and
// a glow show (the glow larger on a wrong place); a placed piece can be picked up again. Solved
// when every place holds its own piece. Saves the occupant of each place. Main thread only.
class CPiterGame : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 302;
    static constexpr std::int32_t kCount = 7;
    static constexpr std::uint32_t kRecordBytes = kCount * 4;
    static constexpr float kDragDepth = 100.0f;
    static constexpr float kWrongGlowScale = 1.8f;
    static constexpr std::int32_t kHandCursor = 101;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_Solved ? nullptr : m_HintObject; }
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;
    void SaveState(qe::CStateWriter& writer) override;
    bool LoadState(qe::CStateReader& reader) override;

    std::int32_t GetDragged() const { return m_Dragged; }
    // The piece on the place, -1 for none or outside the places.
    std::int32_t GetOccupant(std::int32_t place) const;

private:
    struct Piece
    {
        qe::CSceneObject* piece = nullptr;  // the scene's "Dt<n>"
        qe::CSceneObject* glow = nullptr;   // the scene's "Sh<n>"
        qe::CSceneObject* placed = nullptr; // the scene's "Cl<n>"
        FloatPoint home;
        float glowWidth = 0.0f;
        float glowHeight = 0.0f;
        FloatRect homeRect;
        float depth = 0.0f;
    };
    struct Place
    {
        std::int32_t occupant = -1;
        qe::CSceneObject* area = nullptr; // the scene's "Ar<n>"
        FloatPoint point;
        float width = 0.0f;
        float height = 0.0f;
    };

    void SendHome(Piece& piece) const;
    void PutOn(std::int32_t place, std::int32_t piece);

    bool m_Finished = false;
    bool m_Dragging = false;
    std::int32_t m_Dragged = -1;
    std::array<Piece, kCount> m_Pieces;
    std::array<Place, kCount> m_Places;
    std::array<qe::CClipObject*, kCount> m_Lights = {}; // the scene's
    qe::CSceneObject* m_HintObject = nullptr;           // the scene's "Fon"
};
} // namespace hx::game

#pragma once

#include "game/hog/kit/TakeClip.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// A picture scene in two stages over twenty pictures. First the seven pictures 0..6 are clicked
// and fly to a row at the top; then the thirteen others are carried one at a time to their
// places (a click picks one up, the next drops it; off its place it flies back home). When every
// picture of a row picture's group is in place, that row picture plays its clip and leaves the
// row; hovering a row picture meanwhile fades in a preview of where its group goes. Solved once
// all twenty are in place and every clip is over. Mode 3, nothing saved. Points are design
// pixels, used unconverted. Main thread only.
class CMGHogPlotUtka : public CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedPut = "tile beside its own place";
    std::span<const char* const> GetRefusalKinds() const override;

    static constexpr std::int32_t kPictureCount = 20;
    static constexpr std::int32_t kRowCount = 7;
    static constexpr std::int32_t kTitleFirst = 305;
    static constexpr std::int32_t kTitleSecond = 306;
    static constexpr float kStep = 10.0f; // scene units per frame
    static constexpr std::int32_t kFadeMs = 300;

    enum class State : std::int32_t
    {
        kCreated = 0,
        kPlaying = 1,
        kCarrying = 2,
        kAllIn = 100,
        kFinished = 1000,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    qe::CSceneObject* GetAnchorObject() override { return GetHintObject(""); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    // The row slot picture i (0..6) flies to.
    static FloatPoint SlotOf(std::int32_t i) { return {280.0f + 70.0f * float(i), 50.0f}; }
    std::int32_t GetStage() const { return m_Stage; }
    std::int32_t GetCarried() const { return m_Carried; }
    bool IsInPlace(std::int32_t i) const { return Pic(i).inPlace; }
    bool IsFlying(std::int32_t i) const { return Pic(i).flying; }
    bool IsTakeable(std::int32_t i) const { return Pic(i).takeable; }
    bool IsRevealed(std::int32_t i) const { return Pic(i).revealed; }
    float GetPreview(std::int32_t i) const { return Pic(i).previewValue; }
    FloatPoint GetCarriedPosition(std::int32_t i) const { return Pic(i).carriedAt; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Picture
    {
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* carried = nullptr;
        qe::CSceneObject* put = nullptr;
        qe::CSceneObject* pickArea = nullptr;
        qe::CSceneObject* putArea = nullptr;
        FloatPoint at;
        FloatPoint home;
        FloatPoint carriedAt;
        FloatPoint target;
        CTakeClip clip;
        std::int32_t previewElapsed = 0;
        float previewValue = 0.0f;
        bool fadingIn = false;
        bool takeable = true;
        bool inHand = false;
        bool revealed = false;
        bool flying = false;
        bool inPlace = false;
    };

    const Picture& Pic(std::int32_t i) const { return m_Pictures[std::size_t(i)]; }
    bool RowInPlace() const;
    void SwitchStage();
    void RevealOneGroup();
    void Scan();
    void Fly(std::int32_t i);
    void Land(std::int32_t i);
    void Fade(Picture& picture, std::int32_t dt);
    bool Drop();
    bool Pick(float x, float y);

    std::array<Picture, kPictureCount> m_Pictures{};
    std::int32_t m_Stage = 0;
    std::int32_t m_Carried = -1;
    std::int32_t m_CursorState = 0;
    bool m_Started = false;
    bool m_HintsOff = false;
    CHintTargets m_Hints;
    State m_State = State::kCreated;
};
} // namespace hx::game

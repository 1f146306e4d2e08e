#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/FloatPoint.h"
#include "game/MinisceneView.h"
#include "game/interface/HelpFrame.h"
#include "qe/QuestFwd.h"
#include "qe/SceneView.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hx::game
{
class CSayBoxPanel;

// The views the player sees the level through: the main view over the whole design space and up
// to five miniscene views on top of it. Opening the first miniscene zooms the dimmed main scene in
// towards the click, closing the last zooms it out; clicks and hover go to the top view, which is
// the only one whose scene updates. Held by the game window; main thread only.
class CSceneViewStack
{
public:
    // What the hero says when a held item is used on nothing, one picked at random.
    static constexpr std::array<std::int32_t, 5> kNothingHappensTexts = {57, 56, 55, 57, 16};

    // Told whenever another view or another scene comes on top (the game window).
    class IOwner
    {
    public:
        virtual ~IOwner() = default;
        virtual void OnTopSceneChanged() = 0;
    };

    static constexpr std::uint32_t kMaxMiniscenes = 5;
    static constexpr std::uint32_t kMinisceneFlag = 2;
    static constexpr std::int32_t kZoomDurationMs = 500;
    enum ZoomState : std::int32_t
    {
        kIdle = 0,
        kZoomingIn = 1,
        kZoomed = 2,
        kZoomingOut = 3,
    };

    // sayBox speaks when a held item is used on nothing.
    explicit CSceneViewStack(CSayBoxPanel& sayBox);

    void Bind(qe::CLevel* level, IOwner* owner);
    // A miniscene opens in the next view; a main scene replaces the main view's and closes every
    // miniscene.
    void OpenScene(qe::CScene* scene);
    // "Scene not found: '%s'." (caption "Error") for an id the level lacks.
    void OpenSceneByName(const NameKey& id);
    // Closes the miniscene view showing the scene; "Can't close main scene: '%s'." for a main scene.
    void CloseScene(qe::CScene* scene);
    void CloseSceneByName(const NameKey& id);
    // Closes the open miniscene view at index without telling the owner.
    void CloseAt(std::uint32_t index);

    qe::CSceneView* GetTopView();
    qe::CSceneView& GetMainView() { return m_MainView; }
    std::uint32_t GetMinisceneCount() const { return m_Count; }
    CMinisceneView& GetMiniscene(std::uint32_t index) { return *m_Miniscenes[index]; }
    bool IsZoomSettled() const { return m_ZoomState == kIdle || m_ZoomState == kZoomed; }
    bool IsScriptRunning() const;

    // The zoom step, then the top view's update.
    void UpdateZoom();
    void Draw(CRenderer& renderer);
    // heldItem is the name of the object on the cursor, empty for none.
    bool OnClick(std::int32_t x, std::int32_t y, const char* heldItem);
    bool OnMouseMove(std::int32_t x, std::int32_t y, const char* heldItem);
    void OnShow();

    // What the zoom looks like now, for drawing and for tests.
    std::int32_t GetZoomState() const { return m_ZoomState; }
    FloatPoint GetZoomScale() const { return m_ZoomScale; }
    FloatPoint GetZoomOffset() const { return m_ZoomOffset; }
    FloatPoint GetGrowScale() const { return m_GrowScale; }
    FloatPoint GetGrowPosition() const { return m_GrowPosition; }
    CHelpFrame& GetHelpFrame() { return m_HelpFrame; }

    // One more than the help frame's figure, as the save file records it; the flag takes 4 bytes.
    std::uint32_t GetStateSize() const { return m_HelpFrame.GetStateSize() + 1; }
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);

private:
    void NotifyTopChanged();
    void OpenMiniscene(qe::CScene* scene);
    void ResetZoom();
    void StepZoomGeometry(float t);
    qe::CScene* FindScene(const NameKey& id) const;
    FloatPoint ToTopScene(std::int32_t x, std::int32_t y);

    CSayBoxPanel& m_SayBox;
    qe::CLevel* m_Level = nullptr;
    IOwner* m_Owner = nullptr;
    qe::CSceneView m_MainView;
    // Closing one moves those above it down: the views trade places, their scenes stay open.
    std::array<std::unique_ptr<CMinisceneView>, kMaxMiniscenes> m_Miniscenes;
    std::uint32_t m_Count = 0;
    CHelpFrame m_HelpFrame;
    bool m_HelpFrameShown = true;
    FloatPoint m_ZoomOffset;
    FloatPoint m_Pan;
    FloatPoint m_PanDirection;
    FloatPoint m_ZoomScale{1.0f, 1.0f};
    std::int32_t m_ZoomState = kIdle;
    std::int32_t m_Elapsed = 0;
    std::int32_t m_Duration = kZoomDurationMs;
    float m_PanSpeed = 0.0f;
    float m_GrowSpeed = 0.0f;
    FloatPoint m_LastClick;
    FloatPoint m_GrowStart;
    FloatPoint m_GrowPosition;
    FloatPoint m_GrowDirection;
    FloatPoint m_GrowScale;
    FloatPoint m_NewFrameOrigin;
};
} // namespace hx::game

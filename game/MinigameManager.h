#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qe
{
class CMinigameBase;
class CSavableState;
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
class CMinigame;
class CMinigamePanel;

// The minigames of the running level: up to 30 held in creation order, and up to 5 of them active
// while their scene is the top view's. It takes every minigame the registry makes, hands the
// active ones the frame, the drawing and the pointer (the first taker ends a route), deletes those
// whose block is done and asks for a save capture after each. Held by the game window; main
// thread only.
class CMinigameManager
{
public:
    static constexpr std::uint32_t kMaxHeld = 30;
    static constexpr std::uint32_t kMaxActive = 5;
    static constexpr std::uint32_t kStateSize = 7684;

    // Installs itself as the registry's listener; the last manager made is the one listening.
    // panel is told of every activation; captureOwner is asked for a capture after a removal.
    CMinigameManager(CMinigamePanel& panel, qe::CSavableState& captureOwner);
    // Deletes every held minigame and stops listening if it still is.
    ~CMinigameManager();
    CMinigameManager(const CMinigameManager&) = delete;
    CMinigameManager& operator=(const CMinigameManager&) = delete;

    // Level start: deletes every minigame, without deactivating them.
    void Reset();
    void Activate(CMinigame* minigame, qe::CSceneView* view);
    // The top view changed or shows another scene: deactivates all, then activates those of its
    // scene. The manager remembers the view for minigames made later; the caller tells it of every
    // change of top view before the old one goes.
    void OnSceneChanged(qe::CSceneView* view);
    void Update();
    void Draw(CRenderer& renderer);

    // Input routes: true when an active minigame took it. A taken click plays "click".
    bool OnClick(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool OnLButtonUp(std::int32_t x, std::int32_t y);
    bool OnRButtonDown(std::int32_t x, std::int32_t y);

    // Deletes the minigames whose block is done, asking for a capture after each.
    void RemoveFinished();
    // Whether the scene is that of an active minigame.
    bool IsOwnedByMinigame(const qe::CScene* scene) const;

    std::uint32_t GetHeldCount() const { return m_HeldCount; }
    CMinigame* GetHeld(std::uint32_t index) const;
    std::uint32_t GetActiveCount() const { return m_ActiveCount; }
    CMinigame* GetActive(std::uint32_t index) const;

    std::uint32_t GetStateSize() const { return kStateSize; }
    // The count, then each minigame's state in the order the level's blocks make them again on
    // load, so every save written can be read back.
    void SaveState(qe::CStateWriter& writer);
    // False when the count is not the held count or a minigame refuses its bytes.
    bool LoadState(qe::CStateReader& reader);

private:
    static void OnMinigameCreated(const NameKey& name, std::unique_ptr<qe::CMinigameBase>& minigame,
                                  void* userData);
    void Take(std::unique_ptr<qe::CMinigameBase>& minigame);
    template <typename Route> bool OfferInput(Route route);
    void ClearActive(const CMinigame* minigame);

    CMinigamePanel& m_Panel;
    qe::CSavableState& m_CaptureOwner;
    std::array<std::unique_ptr<CMinigame>, kMaxHeld> m_Held;
    std::uint32_t m_HeldCount = 0;
    std::array<CMinigame*, kMaxActive> m_Active = {};
    std::uint32_t m_ActiveCount = 0;
    qe::CSceneView* m_TopView = nullptr; // not owned
};
} // namespace hx::game

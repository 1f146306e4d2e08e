#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/IntRect.h"
#include "game/hog/HogItemList.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
// The generic hidden-object scene: a picture with up to twelve items named on a list panel at the
// bottom of the screen. The block's arguments name the leave object ("leave_area"), the item ids'
// index ("index"), the scene to return to ("prev_scene") and the rewards ("item1", "item2"). A
// click on the panel leaves unsolved; the completion panel's fade-out completes the block and
// returns. It has no skip. Its bar tells the player what to do. A scene script that leaves it (the
// room's way out) gives the HUD mode back as those two do, so the next room is not left in the
// list's mode. It saves its found items. Points are design pixels, used unconverted. Main thread
// only.
class CHog : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kVersion = 4;
    static constexpr std::int32_t kPanelTopMargin = 50;
    static constexpr std::int32_t kTipId = 7300;

    CHog();

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override { m_List.Update(); }
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;
    void OnActivated() override;
    void SaveState(qe::CStateWriter& writer) override;
    bool LoadState(qe::CStateReader& reader) override;

    IntRect GetPanelRect() const { return m_PanelRect; }
    const graphics::CFont* GetFont() const { return m_Font; }
    // Gives the HUD mode back (with pop) and opens the previous scene; without one the scene
    // stays open, with a log line.
    void ReturnToPreviousScene(bool pop);

    HogItemList& GetList() { return m_List; }
    const HogItemList& GetList() const { return m_List; }
    std::int32_t GetListIndex() const { return m_ListIndex; }
    const qe::CScene* GetPreviousScene() const { return m_PreviousScene; }
    qe::CSceneObject* GetLeaveObject() const { return m_LeaveObject; }

private:
    HogItemList m_List;
    std::int32_t m_DesignWidth = 0;
    std::int32_t m_DesignHeight = 0;
    qe::CScene* m_PreviousScene = nullptr; // the level's
    qe::CSceneObject* m_LeaveObject = nullptr;
    std::int32_t m_ListIndex = 0;
    const CImage* m_PanelImage = nullptr;
    const graphics::CFont* m_Font = nullptr;
    IntRect m_PanelRect;
    // Pushed by the activation and not yet given back.
    bool m_ModeHeld = false;

    void GiveModeBack();
};
} // namespace hx::game

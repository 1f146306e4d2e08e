#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/anim/ClipInstance.h"

#include <cstdint>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
class CSceneView;
namespace scripts
{
class CSceneBlock;
}
} // namespace qe

namespace hx::game
{
class CInterface;

// The arrows over the scene that point to the neighbouring scenes the player can walk to. The
// placements come per level from "properties/navigation_arrows.xml"; an arrow shows while the
// scene's script leads to its target, and a press on it takes that passage. Main thread only.
class CNavigationArrows
{
public:
    static constexpr const char* kFile = "properties/navigation_arrows.xml";
    static constexpr const char* kClip = "guifx_screens_game_arrow";
    // An arrow count is one byte in the layout authors know; arrows past it are ignored.
    static constexpr std::size_t kMaxArrowsPerScene = 255;
    static constexpr std::size_t kMaxSceneRecords = 65535;
    static constexpr std::uint8_t kShown = 255;

    struct Arrow
    {
        qe::CScene* target = nullptr;              // not owned; null when the level lacks it
        qe::scripts::CSceneBlock* block = nullptr; // not owned: the passage that leads there
        float x = 0.0f;
        float y = 0.0f;
        std::uint8_t angle = 0; // 256 steps a turn
        std::uint8_t shown = kShown;
    };

    // The angle byte of whole degrees: a turn of 359 degrees is 255 steps, as the file's authors
    // placed them; negative angles wrap into the byte.
    static std::uint8_t AngleByte(std::int32_t degrees);

    // Loads the arrow clip; the arrows draw empty without it.
    void Init(const CInterface& hud);
    // The placements of the level, read again from the file.
    void Load(qe::CLevel& level);
    // Lets the level's scenes go before the level does.
    void Clear();
    // The record of the view's scene becomes current and is refreshed at once.
    void SetScene(qe::CSceneView* view);

    void Update();
    void Render(CRenderer& renderer);
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    // Never takes the pointer: the scene under an arrow still shows its hover.
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }

    // The arrows of the current scene, for the hint search; null and 0 without any.
    const Arrow* GetArrows() const;
    std::int32_t GetArrowCount() const;
    // The clip every arrow is drawn with.
    const misc::anim::CClipInstance& GetClip() const { return m_Clip; }

private:
    struct SceneRecord
    {
        qe::CScene* scene = nullptr; // not owned
        std::vector<Arrow> arrows;
    };

    void Refresh();
    bool HasArrows() const { return m_Current != nullptr && !m_Current->arrows.empty(); }
    qe::CSceneView* TopView() const;

    std::vector<SceneRecord> m_Records;
    SceneRecord* m_Current = nullptr; // into m_Records
    qe::CLevel* m_Level = nullptr;    // not owned
    const CInterface* m_Hud = nullptr;
    misc::anim::CClipInstance m_Clip;
    bool m_ClipLoaded = false;
};
} // namespace hx::game

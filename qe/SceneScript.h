#pragma once

#include <cstdint>
#include <memory>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneObject;
namespace scripts
{
class CBlockBase;
}

// What a scene hands to its script: the objects under a click, and its opening and closing. The
// scene script of the scripts library implements it and registers itself with its scene. Main
// thread only.
class ISceneScript
{
public:
    virtual ~ISceneScript() = default;

    // object is one object under the click, front-most first; item the held item's name or "".
    // True when the script took the click.
    virtual bool OnClick(const CSceneObject* object, const char* item) = 0;
    // opened: the scene opens (true) or closes (false).
    virtual void OnSceneEvent(bool opened) = 0;

    // Recomputes what the cursor is over; true when the developer overlay took the point.
    virtual bool UpdateHover(std::int32_t x, std::int32_t y, const char* item) = 0;
    // The hover kind of the last UpdateHover, and its object (null for none).
    virtual std::int32_t GetHoverTarget(CSceneObject*& object) const = 0;
    // The scene the passage under the cursor leads to; null for none.
    virtual CScene* GetHoverScene() const = 0;
    // distance (optional) gets 2147483647 when no passage leads to a hint.
    virtual CScene* FindNearestHintScene(const char* item, std::int32_t* distance) const = 0;
    // Where a hint for the item points: here, or with searchNeighbours the passage that leads
    // most directly to one; null while the level is busy.
    virtual CSceneObject* FindHintObject(const char* item, bool searchNeighbours) const = 0;
    // The target scenes of the first capacity active passages that are (or, minigames false, are
    // not) minigame scenes; 0 when any of those passages leads nowhere.
    virtual std::uint32_t GetLinkedScenes(CScene** out, std::uint32_t capacity, bool minigames) const = 0;

    // The developer overlay: drawn after the scene's objects, in scene coordinates; a click on one
    // of its markers is true; switched for the whole level at once.
    virtual void DrawOverlay(hx::CRenderer& renderer) const = 0;
    virtual bool OverlayClick(std::int32_t x, std::int32_t y) = 0;
    virtual void SetOverlayEnabled(bool enabled) = 0;

    // The script's blocks, grouped by kind.
    virtual const std::unique_ptr<scripts::CBlockBase>* GetBlocks() const = 0;
    virtual std::uint32_t GetBlockCount() const = 0;
};
} // namespace qe

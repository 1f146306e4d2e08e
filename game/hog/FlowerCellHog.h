#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "game/hog/kit/HogFlight.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Up to three flower popups, each a scene group of five items: clicking an item picks it up and
// opens its flower (the centre grows in, then five petal cells fan out on an arc); a click on the
// open flower's centre or on the item's own petal puts the item there and checks the petal, any
// other click sends it home. A click on a flower's centre with nothing carried opens it, a click
// on nothing closes it. A flower whose five items are in closes for good with a burst of sparks;
// once every flower is done the scene completes. The popups are drawn here, not by the scene.
// No HUD mode, no hint glow, nothing saved. Points are design pixels, used unconverted. Main
// thread only.
class CFlowerCellHog : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kMaxGroups = 3;
    static constexpr std::int32_t kItems = 5;
    static constexpr std::int32_t kEffects = 5;
    static constexpr std::int32_t kAnimationMs = 1000;
    static constexpr float kPetalRadius = 138.0f;
    static constexpr float kBurstRadius = 150.0f;

    enum GroupState : std::int32_t
    {
        kClosed = 0,
        kOpening = 1,
        kOpen = 2,
        kClosing = 3,
        kPlacedWhileClosed = 4,
        kDone = 5,
    };

    struct Slot
    {
        qe::CSceneObject* object = nullptr; // the scene's
        FloatRect rect;
    };

    struct Group
    {
        Slot background;
        FloatRect backgroundDraw;
        std::array<Slot, kItems> take{};
        std::array<Slot, kItems> drag{};
        std::array<Slot, kItems> put{};
        std::array<Slot, kItems> cell{};
        std::array<Slot, kItems> check{};
        bool open = false;
        std::int32_t carried = -1;
        std::int32_t state = kClosed;
        std::int32_t elapsed = 0;
        std::array<bool, kItems> placed{};
        Color16 backgroundColor;
        Color16 cellColor;
        std::array<Color16, kItems> checkColor{};
        float carryX = 0.0f;
        float carryY = 0.0f;
    };

    ~CFlowerCellHog() override = default;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView*) override {}
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetGroupCount() const { return m_GroupCount; }
    const Group& GetGroup(std::int32_t index) const { return m_Groups[std::size_t(index)]; }
    std::int32_t GetSelected() const { return m_Selected; }
    const NameKey& GetPrefix() const { return m_Prefix; }
    std::int32_t GetNextEffect() const { return m_NextEffect; }
    const CHogFlight& GetEffect(std::int32_t index) const { return m_Effects[std::size_t(index)]; }
    kit::CSeededRandom& GetRandom() { return m_Random; }

protected:
    struct Variant
    {
        // Prints the running count of done flowers as it grows.
        bool printsDoneCount = false;
        // A click that only closes the open flower is reported as taken.
        bool closingTakesPress = false;
    };
    explicit CFlowerCellHog(Variant variant) : m_Variant(variant) {}

private:
    bool BindGroup(Group& group, const qe::CSceneObject& object);
    bool HitGroup(Group& group, float x, float y);
    void Place(Group& group);
    void SendBack(Group& group);
    void Select(std::int32_t index);
    void StartEffect(float fromX, float fromY, float toX, float toY);
    void LayOut(Group& group, std::int32_t frameMs);

    Variant m_Variant;
    std::array<Group, kMaxGroups> m_Groups{};
    std::int32_t m_GroupCount = 0;
    std::int32_t m_Selected = -1;
    std::int32_t m_DoneCount = 0;
    std::array<CHogFlight, kEffects> m_Effects;
    std::int32_t m_NextEffect = 0;
    NameKey m_Prefix;
    kit::CSeededRandom m_Random;
};
} // namespace hx::game
